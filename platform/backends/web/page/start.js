// start.js - the program's early start, in the page's head before its style and body: the
// address checked, and where the program runs in a worker, the worker and the wasm's compile
// under way while the browser loads the rest of the page (loader.js, startEarly). shell.js
// takes them over; without this script it does the same itself, only later.
import { startEarly } from "./loader.js";

window.programStart = startEarly(document.currentScript.dataset.program);
