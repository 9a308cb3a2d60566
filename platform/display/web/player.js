// The page's player: the bar under the picture over a run's film (film.js). While the program
// runs live the bar follows it; the bar's first use hands the run over to the film.
import { paint } from "./film.js";

export const kDrawsPerSecond = 20000;  // the emulated PC at its usual speed: 1 x
export const kFrame = 400;             // draws in a frame (20 ms at 1 x), a step of , and .
export const kRates = [0.25, 0.5, 1, 2, 4, 8, 16, "full"];
const kFullPerFrame = 400000;          // draws a frame at full speed

// The moment as the emulated PC's time, m:ss.s (tenths cut, not rounded).
export function clockText(moment, perSecond = kDrawsPerSecond) {
  const tenths = Math.floor((moment * 10) / perSecond);
  const minutes = Math.floor(tenths / 600), rest = tenths - minutes * 600;
  return `${minutes}:${String(Math.floor(rest / 10)).padStart(2, "0")}.${rest % 10}`;
}

// Which magnet a moment lies in: 0 before the first mark, else 1 + the marks at or before it.
export function magnetAt(marks, moment) {
  let n = 0;
  while (n < marks.length && marks[n] <= moment) ++n;
  return n;
}

// The timeline's value as a screen reader says it: "magnet 3 of 5, 0:02.4".
export function spokenMoment(marks, moment, perSecond = kDrawsPerSecond) {
  const n = magnetAt(marks, moment);
  const where = marks.length === 0 ? "" : n === 0 ? "before the first magnet, " : `magnet ${n} of ${marks.length}, `;
  return where + clockText(moment, perSecond);
}

// The moment after a player key (see docs/web.md), or null for keys the player leaves alone.
// `at`: the moment shown, `length`: the run's last moment, `marks`: the magnets' starts.
export function momentAfterKey(key, shift, at, length, marks, perSecond = kDrawsPerSecond) {
  const clamp = (m) => Math.max(0, Math.min(length, Math.round(m)));
  if (key === "ArrowLeft" || key === "ArrowRight") {
    const step = shift ? length / 10 : 5 * perSecond;
    return clamp(at + (key === "ArrowLeft" ? -step : step));
  }
  if (/^[0-9]$/.test(key)) return clamp((length * Number(key)) / 10);
  if (key === "," || key === ".") return clamp(at + (key === "," ? -kFrame : kFrame));
  if (key === "[") {
    const before = marks.filter((m) => m < at);
    return before.length ? before[before.length - 1] : 0;
  }
  if (key === "]") {
    const after = marks.find((m) => m > at);
    return after === undefined ? length : after;
  }
  if (key === "Home") return 0;
  if (key === "End") return length;
  return null;
}

// `ui`: canvas, context, perSecond (1 x), the page's hooks: handOver() (the live run stops
// being shown: the film takes over), fullscreen(), clip(from, to), ended(film) (played to an
// end that ends the program), said(line) (a line in the page's message).
export function createPlayer(ui) {
  const $ = (id) => document.getElementById(id);
  const bar = $("player"), slider = $("timeline"), time = $("time"), marksBox = $("marks");
  const play = $("play"), rate = $("rate"), loop = $("loop"), help = $("player-help");
  const clipButton = $("clip"), markIn = $("mark-in"), markOut = $("mark-out");
  let film = null, image = null;
  let live = false;      // the bar follows a program running live
  let at = 0;            // the moment shown
  let playing = false, lastTick = 0, wanted = null, seeking = null;
  let span = { from: null, to: null };
  let pending = null;    // the bar's use that waits for the live run's film

  function setPlaying(on) {
    playing = on;
    play.textContent = on ? "Pause" : "Play";
    if (on) {
      lastTick = performance.now();
      requestAnimationFrame(tick);
    }
  }

  function showMoment(moment) {
    at = moment;
    const length = film && film.length !== null ? film.length : Math.max(moment, 0);
    slider.max = String(length);
    if (film && film.states.length) slider.min = String(film.states[0].moment);
    slider.value = String(moment);
    const marks = film ? film.marks : [];
    slider.setAttribute("aria-valuetext", spokenMoment(marks, moment, ui.perSecond));
    time.textContent = `${clockText(moment, ui.perSecond)} \u00b7 draw ${moment}`;
    bar.dataset.moment = String(moment);
  }

  function drawMarks() {
    marksBox.replaceChildren();
    if (!film || !film.length) return;
    const all = [...film.marks.map((m) => [m, "mark"]),
                 ...[span.from, span.to].filter((m) => m !== null).map((m) => [m, "span"])];
    for (const [m, kind] of all) {
      const tick = document.createElement("span");
      tick.className = kind;
      tick.style.left = (100 * m) / film.length + "%";
      marksBox.appendChild(tick);
    }
    clipButton.disabled = !(span.from !== null && span.to !== null && span.to > span.from);
  }

  // Shows `moment` of the film; seeks one after another, the latest wish winning, so that a
  // drag shows as many exact frames as the film can make.
  function seek(moment) {
    wanted = moment;
    if (seeking) return seeking;
    seeking = (async () => {
      while (wanted !== null) {
        const m = wanted;
        wanted = null;
        const picture = await film.seek(m);
        if (!image || image.width !== picture.width || image.height !== picture.height) {
          image = new ImageData(picture.width, picture.height);
          if (ui.canvas.width !== picture.width || ui.canvas.height !== picture.height) {
            ui.canvas.width = picture.width;
            ui.canvas.height = picture.height;
          }
        }
        paint(picture, image);
        ui.context.putImageData(image, 0, 0);
        showMoment(film.shown);
        bar.dataset.shown = String(at);
      }
      seeking = null;
    })();
    return seeking;
  }

  function tick(now) {
    if (!playing || !film) return;
    const dt = Math.min(now - lastTick, 100);
    lastTick = now;
    const r = rate.value === "full" ? null : Number(rate.value);
    let next = at + (r === null ? kFullPerFrame : (r * ui.perSecond * dt) / 1000);
    const end = span.to !== null && loop.getAttribute("aria-pressed") === "true" ? span.to : film.length;
    if (next >= end) {
      if (loop.getAttribute("aria-pressed") === "true") next = span.from !== null && span.to !== null ? span.from : 0;
      else {
        next = end;
        setPlaying(false);
      }
    }
    seek(next).then(() => {
      if (!playing && at === film.length && film.endsProgram) ui.ended(film);
    });
    if (playing) requestAnimationFrame(tick);
  }

  // The bar works on the film; a live run is handed over first. While the live run's film is
  // still being made, `then` (the bar's use) waits for it, the film made at once.
  function takeOver(then) {
    if (!live) return true;
    if (!film) return false;
    if (film.length === null) {
      pending = then;
      film.hurry();
      return false;
    }
    live = false;
    ui.handOver();
    return true;
  }

  function go(moment) {
    if (!takeOver(() => go(moment))) return;
    seek(moment);
  }

  function toggle() {
    if (!takeOver(toggle)) return;
    if (!playing && at >= film.length) seek(span.from !== null ? span.from : 0);
    setPlaying(!playing);
  }

  function mark(which) {
    if (!takeOver(() => mark(which))) return;
    span[which] = at;
    if (span.from !== null && span.to !== null && span.to < span.from) [span.from, span.to] = [span.to, span.from];
    drawMarks();
    ui.said(span.from !== null && span.to !== null
      ? `Clip ${clockText(span.from, ui.perSecond)} to ${clockText(span.to, ui.perSecond)} (draws ${span.from} to ${span.to})`
      : `Clip from ${clockText(at, ui.perSecond)}`);
  }

  function showHelp(on) {
    help.hidden = !on;
    $("help-button").setAttribute("aria-expanded", String(on));
  }

  play.addEventListener("click", toggle);
  $("frame-back").addEventListener("click", () => go(at - kFrame));
  for (const [id, key] of [["back-5s", "ArrowLeft"], ["on-5s", "ArrowRight"]])
    $(id).addEventListener("click", () => film && act(key, false));
  $("frame-next").addEventListener("click", () => go(at + kFrame));
  $("magnet-back").addEventListener("click", () => film && act("[", false));
  $("magnet-next").addEventListener("click", () => film && act("]", false));
  loop.addEventListener("click", () => loop.setAttribute("aria-pressed", String(loop.getAttribute("aria-pressed") !== "true")));
  $("player-fullscreen").addEventListener("click", () => ui.fullscreen());
  markIn.addEventListener("click", () => mark("from"));
  markOut.addEventListener("click", () => mark("to"));
  clipButton.addEventListener("click", () => ui.clip(span.from, span.to));
  $("help-button").addEventListener("click", () => showHelp(help.hidden));
  function seekTo(moment) {
    if (!takeOver(() => seekTo(moment))) return;
    setPlaying(false);
    seek(moment);
  }
  slider.addEventListener("input", () => seekTo(Number(slider.value)));
  // The bar's first use over a live run: its film is wanted now.
  bar.addEventListener("focusin", () => { if (live && film) film.hurry(); });
  bar.addEventListener("pointerdown", () => { if (live && film) film.hurry(); });

  // The player's key `key` (a key's name), with Shift or not: true when it took it.
  function act(key, shift) {
    if (key === "?") showHelp(help.hidden);
    else if (key === "Escape" && !help.hidden) showHelp(false);
    else if (key === " ") toggle();
    else if (key === "f") ui.fullscreen();
    else if (key === "i") mark("from");
    else if (key === "o") mark("to");
    else if (film.length === null) {
      // The live run's film is still being made: the key waits for it, if it is the player's.
      if (momentAfterKey(key, shift, 0, 1, []) === null) return false;
      takeOver(() => act(key, shift));
    } else {
      const next = momentAfterKey(key, shift, at, film.length, film.marks, ui.perSecond);
      if (next === null) return false;
      if ((key === "," || key === ".") && playing) setPlaying(false);
      go(next);
    }
    return true;
  }

  function runPending() {
    const then = pending;
    pending = null;
    if (then) then();
  }

  // A key for the player: true when it took it. A live run keeps its keys unless the bar
  // has the focus.
  function claim(e) {
    if (!film || e.ctrlKey || e.altKey || e.metaKey || e.key === "Tab") return false;
    const target = e.target instanceof Element ? e.target : null;
    const inBar = Boolean(target && target.closest("#player"));
    if (live && !inBar) return false;
    if (target && target.closest("button, select, a") && (e.key === "Enter" || e.key === " ")) return false;
    if (target && target.closest("select") && e.key.startsWith("Arrow")) return false;
    if (!act(e.key, e.shiftKey)) return false;
    e.preventDefault();
    return true;
  }

  return {
    claim,
    // An on-screen key: a played-back run's player takes the digits and Any key (play, pause).
    press: (name) => Boolean(film && !live) && act(name, false),
    // Plays `f` back (its index done): shown at `moment`, playing or not.
    async load(f, moment, play) {
      film = f;
      live = false;
      span = { from: null, to: null };
      bar.hidden = false;
      drawMarks();
      await seek(moment);
      setPlaying(play);
      runPending();
    },
    // The bar follows a live run whose film `f` is still being made.
    follow(f) {
      film = f;
      live = true;
      span = { from: null, to: null };
      bar.hidden = false;
      playing = false;  // the live run moves the bar, not the player
      play.textContent = "Pause";
    },
    // The live run presented `moment`.
    liveAt(moment) {
      if (live) showMoment(moment);
    },
    indexed() {
      drawMarks();
      showMoment(at);
      runPending();
    },
    hide() {
      film = null;
      pending = null;
      live = false;
      playing = false;
      bar.hidden = true;
      showHelp(false);
    },
    get moment() { return at; },
    get film() { return film; },
    get live() { return live; },
    seek: (m) => go(m),
  };
}
