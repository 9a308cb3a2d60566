// The page's captures: the screenshot as a PNG with the run's recipe, the runtime's
// recordings, and the downloads that hand them to the user.

// Hands `blob` to the browser as a download named `name`.
export function save(blob, name) {
  const link = document.createElement("a");
  link.href = URL.createObjectURL(blob);
  link.download = name;
  link.click();
  setTimeout(() => URL.revokeObjectURL(link.href), 10000);
}

const crcTable = Array.from({ length: 256 }, (_, n) => {
  for (let k = 0; k < 8; ++k) n = n & 1 ? 0xedb88320 ^ (n >>> 1) : n >>> 1;
  return n >>> 0;
});

// The PNG `png` (bytes) with a text chunk "Recipe" holding `line` after its header, as the
// program's own screenshots have; the other chunks unchanged.
export function withRecipe(png, line) {
  const body = new TextEncoder().encode("Recipe\0" + line);
  const chunk = new Uint8Array(12 + body.length), view = new DataView(chunk.buffer);
  view.setUint32(0, body.length);
  chunk.set([116, 69, 88, 116], 4);  // tEXt
  chunk.set(body, 8);
  let crc = 0xffffffff;
  for (const b of chunk.subarray(4, 8 + body.length)) crc = crcTable[(crc ^ b) & 255] ^ (crc >>> 8);
  view.setUint32(8 + body.length, (crc ^ 0xffffffff) >>> 0);
  const header = 8 + 25;  // the signature and IHDR
  const out = new Uint8Array(png.length + chunk.length);
  out.set(png.subarray(0, header));
  out.set(chunk, header);
  out.set(png.subarray(header), header + chunk.length);
  return out;
}

// The canvas as a PNG download `name`, carrying `recipe` (its line) when there is one.
export function saveScreenshot(canvas, recipe, name) {
  canvas.toBlob(async (blob) => {
    const png = recipe ? new Blob([withRecipe(new Uint8Array(await blob.arrayBuffer()), recipe.line)],
                                  { type: "image/png" })
                       : blob;
    save(png, name);
  }, "image/png");
}

// A recording the runtime wrote (its file's name and bytes) as a download.
export function saveRecording(name, bytes) {
  save(new Blob([bytes], { type: "image/gif" }), name);
}
