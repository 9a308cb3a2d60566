// The keyboard, the on-screen keys and the pointer, to the program as the page's events:
// { kind: 1, a: modifiers, text: key name }, { kind: 2, a: x, b: y } (the pointer moved to a
// pixel), { kind: 3, a: button, b: down }.

export const kKey = 1, kMouseMove = 2, kMouseButton = 3;

// The page's own keys: Tab moves the focus, a button or link takes Enter and Space, a text
// field every key. All others are the program's.
export function forThePage(e) {
  const target = e.target instanceof Element ? e.target : null;
  if (e.key === "Tab" || (target && target.closest("input, textarea, select, [contenteditable]"))) return true;
  return Boolean(target && target.closest("button, a") && (e.key === "Enter" || e.key === " "));
}

// A keydown as the program's event.
export function keyEvent(e) {
  return { kind: kKey, a: (e.ctrlKey ? 1 : 0) | (e.altKey ? 2 : 0) | (e.shiftKey ? 4 : 0), text: e.key };
}

// The screen pixel under a point of the page, for a picture in `box` (a DOMRect) of a mode
// `width` × `height`: clamped to the screen.
export function pixelAt(box, clientX, clientY, width, height) {
  const clamp = (v, n) => Math.min(n - 1, Math.max(0, Math.floor(v * n)));
  return { x: clamp((clientX - box.left) / box.width, width), y: clamp((clientY - box.top) / box.height, height) };
}

const buttonOf = { 0: 0, 2: 1, 1: 2 };  // the browser's to the driver's: left, right, middle

// Sends the page's input to the program. `page`: canvas, keypad, deliver(event) (dropped when
// no program takes it), takesKeys() (a program runs), mode() (the screen's size), allowSound(),
// and claim(e) / press(name) (true when the page's player took the key or on-screen key).
export function installKeys(page) {
  const { canvas, keypad } = page;
  document.addEventListener("keydown", (e) => {
    page.allowSound();
    if (page.claim(e)) return;
    // 229: a system keyboard's composition, which the input events would carry.
    if (!page.takesKeys() || e.metaKey || e.isComposing || e.keyCode === 229 || forThePage(e)) return;
    // The browser keeps reload, full screen and its tools; every other key is the program's or,
    // with Ctrl, the platform's (Ctrl+F5 screenshot, Ctrl+F11 / Ctrl+F12 speed).
    if (!["F5", "F11", "F12"].includes(e.key) || e.ctrlKey) e.preventDefault();
    page.deliver(keyEvent(e));
  });
  // The on-screen keys send the keys' own names, as the keyboard does.
  keypad.addEventListener("click", (e) => {
    const key = e.target.closest("button[data-key]");
    if (!key) return;
    page.allowSound();
    if (page.press(key.dataset.key)) return;
    page.deliver({ kind: kKey, a: 0, text: key.dataset.key });
  });

  const pixelUnder = (e) => {
    const mode = page.mode();
    return pixelAt(canvas.getBoundingClientRect(), e.clientX, e.clientY, mode.width, mode.height);
  };
  canvas.addEventListener("pointermove", (e) => {
    if (!page.mode()) return;
    const p = pixelUnder(e);
    page.deliver({ kind: kMouseMove, a: p.x, b: p.y });
  });
  // A cancelled touch (the browser took it over) lets go as a lifted finger does.
  for (const [type, down] of [["pointerdown", 1], ["pointerup", 0], ["pointercancel", 0]]) {
    canvas.addEventListener(type, (e) => {
      if (down) {
        page.allowSound();
        canvas.focus({ preventScroll: true });
        // A drag that leaves the picture stays the picture's, so its release arrives too.
        try { canvas.setPointerCapture(e.pointerId); } catch {}
      }
      const button = type === "pointercancel" ? 0 : e.button;
      if (!(button in buttonOf) || !page.mode()) return;
      const p = pixelUnder(e);
      page.deliver({ kind: kMouseMove, a: p.x, b: p.y });
      page.deliver({ kind: kMouseButton, a: buttonOf[button], b: down });
    });
  }
  canvas.addEventListener("contextmenu", (e) => e.preventDefault());

  // Pressed with a mouse or a finger, the page's buttons never take the focus: keys go to the
  // program.
  document.addEventListener("mousedown", (e) => {
    if (e.target instanceof Element && e.target.closest("#bar button, #keypad button")) e.preventDefault();
  });
}
