// The page's thread as a live run leaves it over: work that must not slow a live run (a film
// being made out of sight) takes turns, given while no live run draws, or while the live run
// sleeps (ending shortly before it wakes). A live run says when it draws, sleeps and goes.
import { yieldNow } from "./program.js";

export const kSlice = 12;   // ms a turn lasts while no live run draws: the page still answers
export const kMargin = 2;   // ms a turn ends before the sleeping live run wakes
const kShortest = 1;        // ms: a sleep shorter than this is left to the live run

let live = "none";          // "none", "drawing" or "sleeping"
let wakesAt = 0;            // when the sleeping live run wakes (performance.now())
const asked = [];           // turns waiting: { urgent(), grant(until) }, first asked first

// The live run draws (it started, or woke up).
export function liveDraws() {
  live = "drawing";
}

// The live run sleeps until `until` (performance.now()), unless an event wakes it sooner.
export function liveSleeps(until) {
  live = "sleeping";
  wakesAt = until;
  offer();
}

// No live run draws any more (it ended, or the film took over from it).
export function liveGone() {
  live = "none";
  offer();
}

// When the turn asked now may end, or null while it must wait.
export function turnEnd(now, urgent) {
  if (urgent || live === "none") return now + kSlice;
  if (live === "sleeping" && wakesAt - kMargin - now >= kShortest) return wakesAt - kMargin;
  return null;
}

// A turn: resolves, once the thread was handed back and it may run, with the moment
// (performance.now()) it should end by. `urgent()` true: the user waits for this work, which
// goes on even while a live run draws.
export function turn(urgent = () => false) {
  return new Promise((grant) => {
    asked.push({ urgent, grant });
    yieldNow(offer);
  });
}

// Something changed that may let a waiting turn run (an urgent() became true).
export function nudge() {
  yieldNow(offer);
}

// Gives the first turn that may run its time; one at a time, the next after the thread was
// handed back again.
function offer() {
  const now = performance.now();
  const i = asked.findIndex((a) => turnEnd(now, a.urgent()) !== null);
  if (i < 0) return;
  const [chosen] = asked.splice(i, 1);
  chosen.grant(turnEnd(now, chosen.urgent()));
  if (asked.length) yieldNow(offer);
}
