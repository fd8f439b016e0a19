// address.js - the check of the page's address: the parameters the README documents, each with
// the values it takes. The program sees only values that passed here; anything else gets a
// German message instead of the program.
import * as texts from "./texts.js";

const kValid = {
  clock: (v) => /^([01][0-9]|2[0-3]):[0-5][0-9]:[0-5][0-9]$/.test(v),
  speed: (v) => {
    const speed = Number(v.replace(",", "."));
    return /^[0-9]+([.,][0-9]+)?$/.test(v) && speed >= 0.001 && speed <= 1000000;
  },
  mute: (v) => v === "",
  touch: (v) => v === "",
};

// One German sentence per parameter of `params` (URLSearchParams) that is not as documented.
export function addressProblems(params) {
  const names = Object.keys(kValid);
  const allowed = `${names.slice(0, -1).join(", ")} ${texts.kAnd} ${names.at(-1)}`;
  const problems = [];
  const seen = new Set();
  for (const [name, value] of params) {
    if (seen.has(name)) {
      problems.push(texts.kTwice(name));
      continue;
    }
    seen.add(name);
    const given = value === "" ? name : `${name}=${value}`;
    if (!Object.hasOwn(kValid, name)) {
      problems.push(texts.kUnknown(given, allowed));
    } else if (!kValid[name](value)) {
      problems.push(texts.kNotAllowed(given, name, texts.kTakes[name]));
    }
  }
  return problems;
}

// The message in `element` instead of the program, with a link to the page without the bad
// parameters.
export function showAddressProblems(element, program, problems) {
  const lines = [texts.kBadAddress, ...problems].map((text) => {
    const line = document.createElement("p");
    line.textContent = text;
    return line;
  });
  const link = document.createElement("a");
  link.id = "good-address";
  link.href = program + ".html";
  link.textContent = texts.kGoodAddress;
  const last = document.createElement("p");
  last.append(link);
  element.replaceChildren(...lines, last);
  element.hidden = false;
}
