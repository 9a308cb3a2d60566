// The page's captures, which the runtime writes (its screenshots and recordings), handed to
// the user as downloads: at once when the user's own key or tap asked for one (the key that
// ends a run counts), else behind a button, since nobody asked. Only PNG and GIF files.

// How long after the user's key or tap a capture still counts as asked for (ms).
export const askedWithin = 1000;

// A capture's type by its name; null for any other name, which is never downloaded.
export function captureType(name) {
  return /[^/\\]\.png$/i.test(name) ? "image/png" : /[^/\\]\.gif$/i.test(name) ? "image/gif" : null;
}

// Whether a capture arriving at `now` was asked for: the user's last key or tap in the page
// came at `gesture` (null: none yet), and the browser still counts the page as used just now
// (`active`; browsers that do not tell count as true).
export function askedFor(now, gesture, active) {
  return active && gesture !== null && now >= gesture && now - gesture <= askedWithin;
}

// Hands `blob` to the browser as a download named `name`.
export function save(blob, name) {
  const link = document.createElement("a");
  link.href = URL.createObjectURL(blob);
  link.download = name;
  link.click();
  setTimeout(() => URL.revokeObjectURL(link.href), 10000);
}

// The page's downloads: captures arrive through receive(name, bytes); those nobody asked for
// wait as buttons in `offers` (an element of the toolbar), one a file.
export function createDownloads(offers) {
  let gesture = null;
  const names = new Set();  // every capture's, in every run of the page
  // Only the user's own input: a script's events are not trusted, and a host page's keys never
  // reach this frame.
  for (const type of ["keydown", "pointerdown"])
    window.addEventListener(type, (e) => { if (e.isTrusted) gesture = performance.now(); }, true);
  function offer(blob, name) {
    const button = document.createElement("button");
    button.type = "button";
    button.textContent = "Download " + name;
    button.addEventListener("click", () => {
      save(blob, name);
      button.remove();
    });
    offers.appendChild(button);
  }
  const askedNow = () => askedFor(performance.now(), gesture,
                                  navigator.userActivation ? navigator.userActivation.isActive : true);
  return {
    // The names of the captures so far, which a new run does not take again.
    taken: () => [...names],
    // Whether the user's own key or tap came just now: a capture started now (one that takes
    // long to make, a clip) is asked for, however late it arrives.
    askedNow,
    // A capture's file; `asked` says whether the user asked for it (by default: just now).
    receive(name, bytes, asked = askedNow()) {
      const type = captureType(name);
      if (!type) return;
      names.add(name);
      const blob = new Blob([bytes], { type });
      if (asked) save(blob, name);
      else offer(blob, name);
    },
  };
}
