// The page's modules that compute something, called directly in node (no browser):
//   node tests/web/page_modules_test.mjs
import assert from "node:assert/strict";
import { addCharacter } from "../../platform/display/web/console_text.js";
import { askedFor, askedWithin, captureType } from "../../platform/display/web/captures.js";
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

// A capture is downloaded only under a PNG's or a GIF's name, and at once only when the
// user's key or tap came just before it (and the browser agrees); else it waits for a click.
for (const [name, type] of [["land1-0001.png", "image/png"], ["run.GIF", "image/gif"], ["a.gif", "image/gif"],
                            ["setup.exe", null], ["page.html", null], ["run.gif.exe", null], [".gif", null],
                            ["dir/.png", null], ["png", null], ["", null]])
  assert.equal(captureType(name), type, name);
for (const [now, gesture, active, want] of [
  [5000, 4900, true, true], [5000, 5000 - askedWithin, true, true], [5000, 5000 - askedWithin - 1, true, false],
  [5000, null, true, false], [5000, 4900, false, false], [5000, 5100, true, false], [0, 0, true, true],
]) assert.equal(askedFor(now, gesture, active), want, JSON.stringify([now, gesture, active]));
console.log("ok: page modules");
