// A run as a film: its program run out of sight from a recipe, held at the moments (its own
// draws) the player asks for, so every picture is the program's own. The whole program's state
// (memory, stack pointer, suspended call) is kept every so many draws; a seek puts back the
// nearest kept state before the moment and runs on. A kept state shares the pages unchanged
// since the one before; past the budget every other state goes and the spacing doubles. A
// film is made in the time a live run leaves over (spare_time.js), unless someone waits for it.
import { nudge, turn } from "./spare_time.js";

export const kPage = 4096;
export const kBudget = 64 << 20;  // bytes of kept pages at most
export const kFirstSpacing = 8192;  // draws between kept states, doubled as the run needs
const kCallData = 65536;            // the suspended call's data: the build's Asyncify stack size
// A film's last moment at the latest: a run can be far longer than anyone waits for.
export const kLongestFilm = 2 ** 30;

// The states to keep after thinning `states` (moments ascending): the first, then every other.
export function thinned(states) {
  return states.filter((_, i) => i % 2 === 0);
}

// The kept state to start from for `moment`: the last at or before it (states ascending by
// moment); null when none is.
export function stateBefore(states, moment) {
  let low = 0, high = states.length - 1, found = null;
  while (low <= high) {
    const mid = (low + high) >> 1;
    if (states[mid].moment <= moment) {
      found = states[mid];
      low = mid + 1;
    } else {
      high = mid - 1;
    }
  }
  return found;
}

const kWords = kPage / 4;

// Whether kept page `page` (its 32-bit words) holds what `words` (the memory's) hold from
// word `at`: one view of the whole memory, none made a page.
function samePage(page, words, at) {
  for (let i = 0; i < kWords; ++i) if (page[i] !== words[at + i]) return false;
  return true;
}

export class Film {
  // `query`: the recipe's fields as a query (clock=..&answers=..&keys=..&stop=..).
  // `create(page)` starts the program on the page object given (page.js's instantiation);
  // `budget`: bytes of pages kept at most; `longest`: the film's last moment at the latest.
  constructor(query, create, budget = kBudget, longest = kLongestFilm) {
    this.query = query;
    this.budget = budget;
    this.longest = longest;
    this.spacing = kFirstSpacing;
    this.states = [];
    this.kept = 0;          // bytes of pages kept
    this.refs = new Map();  // page buffer -> how many states hold it
    this.length = null;     // the last moment, once the run got there
    this.marks = [];
    this.endsProgram = false;  // the run ends the program (not waiting for a key)
    this.cut = false;          // the run goes on past the film's end (`longest`)
    this.errors = [];
    this.position = -1;     // the moment the program is held at
    this.shown = -1;        // the moment of the last picture a seek gave
    this.held = null;       // the hold it waits in
    this.arrival = null;    // resolves with the next hold
    this.recipe = null;
    this.urgent = false;    // someone waits for the film: it is made even while a live run draws
    this.create = create;
    const film = this;
    this.page = {
      film: true, query: "?" + query + (query ? "&" : "") + "speed=max", watched: 0, events: [],
      open() {}, close() {}, present() {}, text() {}, tone() {}, setTitle() {}, screenshot() {},
      download() {}, toggleFullscreen() {}, wait: () => Promise.resolve(),
      recipe(line, q) { film.recipe = { line, query: q }; },
      hold: (h) => film.arrived(h),
    };
    this.finished = new Promise((resolve) => { this.finish = resolve; });
    this.nextArrival();
  }

  // Starts the film's program (index() does, in its first turn).
  start() {
    this.startedAt = performance.now();
    this.create(this.page, {
      module: (module) => { this.module = module; },
      printErr: (text) => this.errors.push(text),
      ended: (status) => this.finish({ status }),
    });
  }

  // Someone waits for the film (the player's bar is used): it is made at once, live run or not.
  hurry() {
    if (this.urgent) return;
    this.urgent = true;
    nudge();
  }

  nextArrival() {
    this.arrival = new Promise((resolve) => { this.arrive = resolve; });
  }

  // The program is held (called from inside its call, before its stack is unwound).
  async arrived(h) {
    await null;  // the program's call stack is unwound once this runs
    const memory = h.memory;
    memory.sp = Math.min(memory.sp, h.state.sp);
    // The suspended call's data is allocated after the program said where its heap ends.
    memory.top = Math.max(memory.top, h.state.data + 12 + kCallData);
    const hold = { ...h, resume: null };
    const resumed = new Promise((resolve) => { hold.resume = resolve; });
    this.held = hold;
    this.position = h.moment;
    this.screenAt = { pixels: h.pixels.byteOffset, dac: h.dac.byteOffset, width: h.width, height: h.height };
    const arrive = this.arrive;
    this.nextArrival();
    arrive(hold);
    return resumed;
  }

  heap() {
    return this.module.HEAPU8;
  }

  // Runs the program on to `moment` (or its end) and waits for it there.
  async runTo(moment) {
    this.page.watched = moment;
    const hold = this.held;
    this.held = null;
    hold.resume();
    return this.arrival;
  }

  // The whole program's state now, sharing pages with the last kept state. A page is kept as
  // its 32-bit words.
  keep() {
    const hold = this.held, heap = this.heap(), m = hold.memory;
    const words = new Int32Array(heap.buffer, heap.byteOffset, heap.length >> 2);
    const last = this.states[this.states.length - 1];
    const pages = new Map();
    const take = (from, to) => {
      for (let i = Math.floor(from / kPage); i * kPage < to; ++i) {
        const before = last && last.pages.get(i);
        let page = before && samePage(before, words, i * kWords) ? before : null;
        if (!page) {
          page = words.slice(i * kWords, (i + 1) * kWords);
          this.kept += kPage;
        }
        this.refs.set(page, (this.refs.get(page) || 0) + 1);
        pages.set(i, page);
      }
    };
    take(0, m.stackEnd);
    take(m.sp, m.top);
    this.states.push({ moment: hold.moment, pages, sp: hold.state.sp, data: hold.state.data,
                       screen: this.screenAt });
    while (this.kept > this.budget && this.states.length > 1) this.thin();
  }

  drop(state) {
    for (const page of state.pages.values()) {
      const n = this.refs.get(page) - 1;
      if (n > 0) this.refs.set(page, n);
      else {
        this.refs.delete(page);
        this.kept -= kPage;
      }
    }
  }

  thin() {
    const keep = thinned(this.states);
    for (const s of this.states) if (!keep.includes(s)) this.drop(s);
    this.states = keep;
    this.spacing *= 2;
  }

  // Puts the held program back into kept state `s`.
  restore(s) {
    const heap = this.heap();
    for (const [i, page] of s.pages) heap.set(new Uint8Array(page.buffer), i * kPage);
    this.held.state.sp = s.sp;
    this.held.state.data = s.data;
    this.position = s.moment;
    this.screenAt = s.screen;
  }

  // Runs the recipe to its end, keeping states on the way, in turns of the thread's spare
  // time. Resolves true, or false when the program refused (its lines in errors) or the film
  // was stopped. Once indexed, at once.
  index() {
    if (!this.making) this.making = this.make();
    return this.making;
  }

  async make() {
    const urgent = () => this.urgent || this.stopped;  // a stopped film's turn only ends it
    let until = await turn(urgent);
    if (this.stopped) return false;
    this.start();
    await Promise.race([this.arrival, this.finished]);
    if (this.held === null) return false;
    for (;;) {
      const hold = this.held;
      if (hold.what !== 0 || hold.moment >= this.longest) {
        this.length = hold.moment;
        this.marks = hold.marks.filter((m) => m <= this.length);
        this.endsProgram = hold.what === 2;
        this.cut = hold.what === 0;
        if (this.cut) this.keep();
        this.end = { ...this.screenAt };
        this.keepEnd();
        return true;
      }
      this.keep();
      if (performance.now() >= until) {
        until = await turn(urgent);
        if (this.stopped) return false;
      }
      const next = (Math.floor(hold.moment / this.spacing) + 1) * this.spacing;
      await this.runTo(next);
    }
  }

  // Nobody wants this film any more: its making stops, its kept states go.
  stop() {
    this.stopped = true;
    nudge();
    this.states = [];
    this.refs.clear();
    this.kept = 0;
  }

  // The last picture, copied: an end hold is never run on.
  keepEnd() {
    const heap = this.heap(), e = this.end;
    this.endPicture = { width: e.width, height: e.height,
                        pixels: heap.slice(e.pixels, e.pixels + e.width * e.height),
                        dac: heap.slice(e.dac, e.dac + 768) };
  }

  // The picture at `moment` (clamped to the run), exact: { width, height, pixels, dac } with
  // views valid until the film moves again.
  async seek(moment) {
    // Before the first kept state the program has drawn nothing yet.
    moment = Math.max(this.states[0].moment, Math.min(this.length, Math.round(moment)));
    if (moment === this.length && this.position !== this.length) {
      this.shown = this.length;
      return this.endPicture;
    }
    if (moment !== this.position) {
      // An end hold is never run on: the program would end.
      if (this.held.what !== 0 || !(this.position < moment && moment - this.position <= this.spacing)) {
        const s = stateBefore(this.states, moment) || this.states[0];
        this.restore(s);
      }
      if (this.position < moment) await this.runTo(moment);
    }
    this.shown = this.position;
    return this.picture();
  }

  // The program's own screenshot of `moment`, taken with the program held exactly there.
  async screenshot(moment) {
    moment = Math.max(this.states[0].moment, Math.min(this.length, Math.round(moment)));
    if (this.held.what !== 0 || this.position > moment || moment - this.position > this.spacing)
      this.restore(stateBefore(this.states, moment) || this.states[0]);
    if (this.position < moment) await this.runTo(moment);
    this.module._land1_film_screenshot();
  }

  picture() {
    const heap = this.heap(), s = this.screenAt;
    return { width: s.width, height: s.height, pixels: heap.subarray(s.pixels, s.pixels + s.width * s.height),
             dac: heap.subarray(s.dac, s.dac + 768) };
  }
}

// The picture's RGBA into `image` (an ImageData of its size): each colour register level
// scaled to 8 bits as the screenshots do.
export function paint(picture, image) {
  const colors = new Uint32Array(256), dac = picture.dac;
  const little = new Uint8Array(new Uint32Array([1]).buffer)[0] === 1;
  for (let i = 0; i < 256; ++i) {
    const [r, g, b] = [0, 1, 2].map((c) => ((dac[3 * i + c] & 63) << 2) | ((dac[3 * i + c] & 63) >> 4));
    colors[i] = little ? (0xff000000 | (b << 16) | (g << 8) | r) >>> 0 : ((r << 24) | (g << 16) | (b << 8) | 0xff) >>> 0;
  }
  const out = new Uint32Array(image.data.buffer, image.data.byteOffset, picture.width * picture.height);
  const pixels = picture.pixels;
  for (let i = 0; i < out.length; ++i) out[i] = colors[pixels[i]];
}
