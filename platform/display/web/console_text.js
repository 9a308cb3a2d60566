// The console's text, mirrored for screen readers: its last lines, one element each, so that
// each new line is read out as it comes.

// The console's lines after one more character: a Unicode code point, -1 for a character the
// line editor erased, -2 for a move of the cursor; at most the screen's 25 lines are kept.
// Returns how many non-empty lines left at the top.
export function addCharacter(lines, c) {
  const last = lines.length - 1;
  if (c === -1) lines[last] = lines[last].slice(0, -1);
  else if (c === -2 || c === 10) { if (c === 10 || lines[last]) lines.push(""); }
  else if (c === 9) lines[last] += " ";
  else if (c >= 32) lines[last] += String.fromCodePoint(c);
  if (lines.length <= 25) return 0;
  return lines.splice(0, lines.length - 25).filter((l) => l).length;
}

// The mirror in `box` (a live region); `changed` runs after each update of the box.
export function createConsoleMirror(box, changed) {
  let lines = [""], dropped = 0, due = false;
  function show() {
    due = false;
    const shown = lines.filter((l) => l);
    // Lines leave at the top, so that a new one is always an addition at the end.
    for (; dropped > 0; --dropped) if (box.firstChild) box.firstChild.remove();
    while (box.children.length > shown.length) box.lastChild.remove();
    shown.forEach((line, i) => {
      const element = box.children[i] || box.appendChild(document.createElement("div"));
      if (element.textContent !== line) element.textContent = line;
    });
    changed();
  }
  return {
    text(c) {
      dropped += addCharacter(lines, c);
      if (!due) {
        due = true;
        queueMicrotask(show);  // once the program hands the thread back
      }
    },
    clear() {
      lines = [""];
      dropped = 0;
      show();
    },
    // The last line with something on it.
    lastLine: () => lines.filter((l) => l.trim()).pop() || "",
  };
}
