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

// The player's words and keys.
{
  const { clockText, magnetAt, momentAfterKey, spokenMoment } = await import("../../platform/display/web/player.js");
  for (const [moment, want] of [[0, "0:00.0"], [1999, "0:00.0"], [2000, "0:00.1"], [48000, "0:02.4"],
                                [1200000, "1:00.0"], [1219999, "1:00.9"], [12e6 + 20000, "10:01.0"]])
    assert.equal(clockText(moment), want, String(moment));
  const marks = [100, 1000, 2000, 3000, 4000];
  assert.equal(spokenMoment(marks, 48000 - 1), "magnet 5 of 5, 0:02.3");
  assert.equal(spokenMoment(marks, 2500), "magnet 3 of 5, 0:00.1");
  assert.equal(spokenMoment(marks, 50), "before the first magnet, 0:00.0");
  assert.equal(spokenMoment([], 50), "0:00.0");
  assert.deepEqual([0, 99, 100, 999, 1000, 5000].map((m) => magnetAt(marks, m)), [0, 0, 1, 1, 2, 5]);
  const length = 1000000;
  for (const [key, shift, at, want] of [
    ["ArrowRight", false, 0, 100000], ["ArrowLeft", false, 50000, 0], ["ArrowRight", false, 950000, length],
    ["ArrowRight", true, 0, 100000], ["ArrowLeft", true, 150000, 50000],
    ["0", false, 500, 0], ["5", false, 0, 500000], ["9", false, 0, 900000],
    [".", false, 1000, 1400], [",", false, 100, 0],
    ["[", false, 2500, 2000], ["[", false, 2000, 1000], ["[", false, 50, 0],
    ["]", false, 2500, 3000], ["]", false, 4000, length], ["]", false, 0, 100],
    ["x", false, 0, null], ["ArrowUp", false, 0, null]])
    assert.equal(momentAfterKey(key, shift, at, length, marks), want, `${key} shift=${shift} at ${at}`);
}

// The film's kept states: which to start a seek from, and thinning that keeps the first.
{
  const { stateBefore, thinned } = await import("../../platform/display/web/film.js");
  const states = [1, 8192, 16384, 24576].map((moment) => ({ moment }));
  assert.deepEqual([0, 1, 8191, 8192, 30000].map((m) => stateBefore(states, m)?.moment ?? null), [null, 1, 1, 8192, 24576]);
  assert.deepEqual(thinned(states).map((s) => s.moment), [1, 16384]);
  assert.deepEqual(thinned(states.slice(0, 1)).map((s) => s.moment), [1]);
}

// Played back or run live; a film's recipe, its moment's link, its clip's address.
{
  const { clipQuery, filmQuery, isPlayedBack, momentLink, withFields } = await import("../../platform/display/web/recipe_link.js");
  for (const [search, want] of [["?answers=5,10,5,5&clock=1", false], ["?answers=5,10,5,5&keys=3:q", true],
                                ["?answers=5&stop=9", true], ["?answers=5&from=9", true], ["?keys=3:q", false],
                                ["?answers=5&keys=1:0x00&record=a.gif", false]])
    assert.equal(isPlayedBack(search), want, search);
  assert.equal(filmQuery("?speed=max&embed=1&stop=7&answers=5,10,5,5&clock=1&keys=9:esc&from=3"),
               "clock=1&answers=5,10,5,5&keys=9:esc&from=3&stop=7");
  assert.equal(filmQuery("?clock=1&answers=5&stop=7", true), "clock=1&answers=5");
  assert.equal(withFields("clock=1&stop=7&answers=5", { from: 3, stop: null }), "clock=1&answers=5&from=3");
  assert.deepEqual(momentLink("LAND1", "1.0.0", "clock=1&answers=5,10,5,5&from=3", "from", 99),
                   { line: "LAND1 1.0.0 clock=1&answers=5,10,5,5&from=99".replaceAll("&", " "),
                     query: "clock=1&answers=5,10,5,5&from=99" });
  assert.deepEqual(momentLink("LAND1", "1.0.0", "clock=1&answers=5&from=3&stop=50", "stop", 20).query, "clock=1&answers=5&stop=20");
  assert.equal(clipQuery("clock=7&answers=5,10,5,5&stop=99", 10, 20, "land1 10.gif", "3"),
               "clock=7&answers=5,10,5,5&from=10&stop=20&record=land1%2010.gif&speed=max&capture_scale=3");
}
console.log("ok: the player's modules");

// The film's kept pages: a state costs only the pages that changed since the one before, and
// the pages kept never pass the budget however many states come (every other one goes and the
// spacing doubles).
{
  const { Film, kFirstSpacing, kPage } = await import("../../platform/display/web/film.js");
  const budget = 40 * kPage;
  const film = new Film("clock=1", () => {}, budget);
  const heap = new Uint8Array(64 * kPage);
  film.module = { HEAPU8: heap };
  const hold = (moment) => ({ moment, memory: { stackEnd: 8 * kPage, sp: 60 * kPage, top: 64 * kPage },
                              state: { sp: 60 * kPage, data: 61 * kPage } });
  film.screenAt = {};
  film.held = hold(1);
  film.keep();
  assert.equal(film.kept, 12 * kPage, "the first state: all its live pages (8 below the stack, 4 above sp)");
  heap[3 * kPage] = 1;  // one page changes
  film.held = hold(2);
  film.keep();
  assert.equal(film.kept, 13 * kPage, "the second state shares all but the changed page");
  assert.equal(film.states[1].pages.get(5), film.states[0].pages.get(5));
  assert.notEqual(film.states[1].pages.get(3), film.states[0].pages.get(3));
  for (let m = 3; m < 200; ++m) {
    heap[(m % 8) * kPage + (m >> 3)] = m;  // a page below the stack changes each time
    film.held = hold(m);
    film.keep();
    assert.ok(film.kept <= budget, `kept ${film.kept} at ${m}`);
  }
  assert.ok(film.spacing > kFirstSpacing, "thinned: the spacing grew");
  assert.equal(film.states[0].moment, 1, "the first state stays");
  // What a kept state restores is what the memory held then.
  const s = film.states[film.states.length - 1];
  const want = heap.slice();
  heap.fill(7);
  film.held = { ...hold(0), state: { sp: 0, data: 0 } };
  film.restore(s);
  assert.deepEqual(heap.subarray(0, 8 * kPage), want.subarray(0, 8 * kPage));
  assert.equal(film.position, s.moment);
}
console.log("ok: the film's kept states");

// A film is made in the time a live run leaves over: turns come while no live run draws, while
// it sleeps (ending before it wakes), or at once when someone waits for the film.
{
  const { kMargin, kSlice, liveDraws, liveGone, liveSleeps, nudge, turn, turnEnd } = await import("../../platform/display/web/spare_time.js");
  const now = 1000;
  assert.equal(turnEnd(now, false), now + kSlice, "no live run");
  liveDraws();
  assert.equal(turnEnd(now, false), null, "a live run draws");
  assert.equal(turnEnd(now, true), now + kSlice, "someone waits for the film");
  liveSleeps(now + 20);
  assert.equal(turnEnd(now, false), now + 20 - kMargin, "the live run sleeps");
  assert.equal(turnEnd(now + 18, false), null, "the live run wakes too soon for a turn");
  liveDraws();
  const tick = () => new Promise((r) => setTimeout(r, 5));
  let given = null, urgent = false;
  turn(() => urgent).then((until) => { given = until; });
  await tick();
  assert.equal(given, null, "no turn while the live run draws");
  const sleeps = performance.now() + 50;
  liveSleeps(sleeps);
  await tick();
  assert.equal(given, sleeps - kMargin, "the turn while it sleeps");
  liveDraws();
  given = null;
  turn(() => urgent).then((until) => { given = until; });
  await tick();
  urgent = true;
  nudge();
  await tick();
  assert.ok(given !== null, "a turn someone waits for comes while the live run draws");
  liveGone();
}
console.log("ok: the film's turns");
// The page's message channel (program.js) would keep node waiting.
process.exit(0);
