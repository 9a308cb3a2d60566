// The picture's size on the page: it follows the room the stage leaves it, under the player's
// bar when that shows.

// The picture: 4:3 (as wide as the mode), the largest whole zoom in device pixels that fits,
// scaled down pixelated when not even zoom 1 fits. A touch screen's picture fills the room.
export function pictureSize(box, mode, ratio, touch) {
  const width = mode.width, height = mode.width * 3 / 4;
  const ring = touch ? 0 : 4;  // room for the focus ring
  const fit = Math.min((box.width - ring) / width, (box.height - ring) / height);
  const zoom = Math.floor(fit * ratio);
  const scale = zoom >= 1 && !touch ? zoom / ratio : fit;
  return { width: width * scale, height: height * scale };
}

// Sizes `canvas` in `stage` above `playerBar` whenever either changes; `mode()`: the screen's
// size in pixels, or null before there is one. Returns the function that sizes it now.
export function keepLaidOut(stage, canvas, playerBar, touch, mode) {
  function layout() {
    if (!mode()) return;
    const box = stage.getBoundingClientRect();
    const room = { width: box.width, height: box.height - (playerBar.hidden ? 0 : playerBar.offsetHeight) };
    const size = pictureSize(room, mode(), window.devicePixelRatio || 1, touch);
    canvas.style.width = size.width + "px";
    canvas.style.height = size.height + "px";
  }
  new ResizeObserver(layout).observe(stage);
  new ResizeObserver(layout).observe(playerBar);
  return layout;
}
