// screen-reader.js - the texts on the picture for screen readers: a paragraph per line in
// reading order, in a region that only a screen reader shows (#texts); the lines that are new
// since the last time go to the live region (#news), which the screen reader reads out when it
// is free. hanoi's console announces the same way.

export function paragraph(text) {
  const line = document.createElement("p");
  line.textContent = text;
  return line;
}

// Returns { showTexts(text), announce(source, lines) } for the page's regions.
export function createScreenReaderTexts(textsView, news) {
  const shownLines = { texts: [], console: [] };

  // The lines of `source` ("texts" or "console") as they are now; those that were not there
  // before (counting repeats) are announced.
  function announce(source, lines) {
    const before = new Map();
    for (const line of shownLines[source]) before.set(line, (before.get(line) || 0) + 1);
    const added = lines.filter((line) => {
      const count = before.get(line) || 0;
      if (count > 0) before.set(line, count - 1);
      return count === 0;
    });
    shownLines[source] = lines;
    if (added.length > 0) news.replaceChildren(...added.map(paragraph));
  }

  function showTexts(text) {
    const lines = text.split("\n").filter(Boolean);
    textsView.replaceChildren(...lines.map(paragraph));
    announce("texts", lines);
  }

  return { showTexts, announce };
}
