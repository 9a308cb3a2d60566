// The introduction above the picture, folded and unfolded by its button.

// Returns show(on). A short screen (a phone held wide) and an embedded page start with it
// folded.
export function createIntroduction(about, button, embedded) {
  function show(on) {
    about.hidden = !on;
    button.setAttribute("aria-expanded", String(on));
  }
  show(innerHeight >= 500 && !embedded);
  button.addEventListener("click", () => show(about.hidden));
  return show;
}
