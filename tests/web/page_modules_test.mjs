// The page's modules that compute something, called directly in node (no browser):
//   node tests/web/page_modules_test.mjs
import assert from "node:assert/strict";
import zlib from "node:zlib";
import { addCharacter } from "../../platform/display/web/console_text.js";
import { withRecipe } from "../../platform/display/web/captures.js";
import { pixelAt } from "../../platform/display/web/keys.js";
import { recipeLink } from "../../platform/display/web/recipe_link.js";

// A link keeps the page's own settings and takes every recipe field from the recipe only.
for (const [address, query, want] of [
  ["http://h/p/?speed=max&clock=5&stop=9", "clock=7&answers=5,10,5,5", "http://h/p/?clock=7&answers=5,10,5,5&speed=max"],
  ["http://h/?keys=1:q&exact=no&answers=1", "clock=1", "http://h/?clock=1"],
  ["http://h/index.html", "answers=", "http://h/index.html?answers="],
]) assert.equal(recipeLink(address, query), want, address);

// The pointer over the picture, and off its edges, lands on a pixel of the screen.
const box = { left: 10, top: 20, width: 640, height: 480 };
for (const [x, y, want] of [[10, 20, [0, 0]], [649.9, 499.9, [319, 199]], [0, 0, [0, 0]], [2000, -5, [319, 0]],
                            [330, 260, [160, 100]]])
  assert.deepEqual(Object.values(pixelAt(box, x, y, 320, 200)), want, `${x},${y}`);

// The console's lines: erasing, moves, tabs, and only the last 25 kept.
{
  const lines = [""];
  for (const c of "ab") addCharacter(lines, c.codePointAt(0));
  addCharacter(lines, -1);
  addCharacter(lines, 9);
  addCharacter(lines, -2);
  addCharacter(lines, -2);  // a move from an empty line adds none
  assert.deepEqual(lines, ["a ", ""]);
  let dropped = 0;
  for (let i = 0; i < 30; ++i) {
    addCharacter(lines, 120);
    dropped += addCharacter(lines, 10);
  }
  assert.equal(lines.length, 25);
  assert.equal(dropped, 7);  // "a " and six of the x lines
}

// The recipe goes in as a tEXt chunk right after IHDR, with a right CRC; the rest stays.
{
  const png = new Uint8Array(8 + 25 + 12);
  png.set([137, 80, 78, 71, 13, 10, 26, 10]);
  png.set([0, 0, 0, 13, 73, 72, 68, 82], 8);
  png.set([0, 0, 0, 0, 73, 69, 78, 68, 0xae, 0x42, 0x60, 0x82], 33);
  const out = withRecipe(png, "LAND1 1 clock=1");
  const text = new TextDecoder("latin1").decode(out.subarray(33));
  assert.ok(text.startsWith("\0\0\0\x16tEXtRecipe\0LAND1 1 clock=1"), JSON.stringify(text));
  const view = new DataView(out.buffer);
  assert.equal(view.getUint32(33 + 8 + 22), zlib.crc32(out.subarray(33 + 4, 33 + 8 + 22)));
  assert.deepEqual(out.subarray(out.length - 12), png.subarray(33));
}
console.log("ok: page modules");
