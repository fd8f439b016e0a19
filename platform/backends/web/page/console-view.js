// console-view.js - hanoi's console as a text grid on the page: its 25 rows with the cursor,
// and above them the rows that scrolled off its top (up to kScrollbackRows).

const kScrollbackRows = 1000;

// The console in `element`; `firstShown` is called when it first shows (which gives it its
// size), `announce(lines)` with its lines at each page. Returns { show, keepScrollback,
// dropScrollback, page }.
export function createConsoleView(element, { firstShown, announce }) {
  let shown = false;
  let page = ""; // the 25 rows shown last
  const cursor = document.createElement("span");
  cursor.className = "cursor";
  const scrollback = document.createTextNode("");
  const keptRows = [];
  let partRow = ""; // the start of a row that comes in pieces

  function keepScrollback(text) {
    const rows = (partRow + text).split("\n");
    partRow = rows.pop();
    keptRows.push(...rows.map((row) => row.trimEnd()));
    if (keptRows.length > kScrollbackRows) keptRows.splice(0, keptRows.length - kScrollbackRows);
    scrollback.data = keptRows.map((row) => row + "\n").join("");
  }

  function dropScrollback() {
    keptRows.length = 0;
    scrollback.data = "";
  }

  function show(text, row, column) {
    // Rows are 80 characters each, all in the Basic Multilingual Plane.
    const at = row * 81 + column;
    page = text;
    cursor.textContent = text[at];
    element.replaceChildren(scrollback, text.slice(0, at), cursor, text.slice(at + 1));
    if (!shown) {
      shown = true;
      element.hidden = false;
      firstShown();
    }
    announce(text.split("\n").map((line) => line.trim()).filter(Boolean));
    // New output shows the page, as on a terminal.
    element.scrollTop = element.scrollHeight;
  }

  return { show, keepScrollback, dropScrollback, page: () => page };
}
