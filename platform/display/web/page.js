// The page's start-up and the life of its runs: the canvas, the toolbar, a run's start and
// end, live (the program shown as it runs) or played back (its film, with the
// player's bar). The page names its program on <body>:
// data-program (the files PROGRAM.js and PROGRAM.wasm, the program's argv[0]) and data-name
// (how the page calls it; the program's name in capitals unless given).
import { createConsoleMirror } from "./console_text.js";
import { createDownloads } from "./captures.js";
import { Film } from "./film.js";
import { createIntroduction } from "./introduction.js";
import { installKeys } from "./keys.js";
import { keepLaidOut } from "./layout.js";
import { createLivePage } from "./live_page.js";
import { createPlayer, kDrawsPerSecond } from "./player.js";
import { clipQuery, filmQuery, isPlayedBack, momentLink, showRecipe } from "./recipe_link.js";
import { createProgram, unseenPage } from "./program.js";
import { screenLabel } from "./screen_label.js";
import { createSpeaker } from "./speaker.js";
import { liveDraws, liveGone } from "./spare_time.js";

const program = document.body.dataset.program || "land1";
const programName = document.body.dataset.name || program.toUpperCase();
// What the screen shows while the program runs and once it waits for a key, in its own words.
const screenSays = { running: document.body.dataset.running || "running",
                     waiting: document.body.dataset.waiting || "waiting for a key" };

const stage = document.getElementById("stage");
const canvas = document.getElementById("screen");
const context = canvas.getContext("2d");
const message = document.getElementById("message");
const keypad = document.getElementById("keypad");
const buttons = {
  fullscreen: document.getElementById("fullscreen"),
  screenshot: document.getElementById("screenshot"),
  record: document.getElementById("record"),
  link: document.getElementById("link"),
  keys: document.getElementById("keys"),
  again: document.getElementById("again"),
  reload: document.getElementById("reload"),
};
const query = new URLSearchParams(location.search);
const touch = matchMedia("(pointer: coarse)").matches;
// In another page's frame the page never takes the focus itself: keys come once a click gave it.
const framed = window.parent !== window;
if (query.get("embed") === "1") document.body.classList.add("embed");
if (query.get("controls") === "0") document.body.classList.add("no-controls");
const showAbout = createIntroduction(document.getElementById("about"), document.getElementById("about-button"),
                                     document.body.classList.contains("embed"));
let run = null;    // the program running now (its Module.page)
let mode = null;   // the screen's size in pixels

// The run the page shows now, or null.
export function currentRun() {
  return run;
}

function focusScreen() {
  if (!framed || document.hasFocus()) canvas.focus({ preventScroll: true });
}

const layout = keepLaidOut(stage, canvas, document.getElementById("player"), touch, () => mode);

function showKeypad(on) {
  keypad.hidden = !on;
  buttons.keys.setAttribute("aria-pressed", String(on));
}
showKeypad(touch);

const speaker = createSpeaker();

// An event for the program running live (a film's program takes none).
function deliver(event) {
  if (!run || run.ended || run.film) return;
  run.events.push(event);
  if (run.wake) run.wake();
}

const mirror = createConsoleMirror(document.getElementById("console"), () => describeScreen());

// The canvas's name says what the program is doing.
function describeScreen() {
  const label = screenLabel(programName, screenSays, run, Boolean(mode), mirror.lastLine());
  if (canvas.getAttribute("aria-label") !== label) canvas.setAttribute("aria-label", label);
}

// 1 x of the player: the page's own speed when it gives one, else the PC's usual.
const perSecond = /^[1-9][0-9]*$/.test(query.get("speed") || "") ? Number(query.get("speed")) : kDrawsPerSecond;
const player = createPlayer({
  canvas, context, perSecond,
  fullscreen: () => toggleFullscreen(),
  said: (line) => { message.textContent = line; },
  ended: () => { if (run && run.film) ended(run, 0, ""); },
  // The live run stops (paused, out of sight): its film is shown from here on.
  handOver: () => {
    if (!run || run.film) return;
    if (!run.paused) deliver({ kind: 1, a: 2, text: "p" });  // Alt+P: the emulated PC stops
    run.handedOver = true;
    liveGone();
    document.title = pageTitle;
    run = filmRun(player.film, run.recipeLine);
    document.body.dataset.state = "running";
    // No program runs that could record; the film takes the screenshots.
    buttons.record.disabled = true;
  },
  clip: (from, to) => recordClip(from, to),
});

installKeys({
  canvas, keypad, deliver,
  takesKeys: () => Boolean(run && !run.ended && !run.film),
  mode: () => mode,
  allowSound: speaker.allow,
  claim: (e) => {
    // Ctrl+F5 on a played-back run: the film's screenshot.
    if (run && run.film && e.key === "F5" && e.ctrlKey && !e.shiftKey && !e.altKey) {
      e.preventDefault();
      filmScreenshot();
      return true;
    }
    return player.claim(e);
  },
  press: (key) => player.press(key),
});

function toggleFullscreen() {
  if (document.fullscreenElement) document.exitFullscreen();
  else document.getElementById("main").requestFullscreen().catch(() => {});
  focusScreen();
}
// The run's recipe as the program tells it now (while it runs), or as it told it at its end.
function currentRecipe() {
  if (run && run.module && !run.ended) run.module._land1_recipe_now();
  return run && run.recipeLine ? { line: run.recipeLine, query: run.recipeQuery } : null;
}
// A played-back run's link carries the moment shown (from=), where it opens paused.
function copyLink() {
  const recipe = run && run.film ? momentLink(programName, run.version, run.film.query, "from", player.moment)
                                 : currentRecipe();
  if (!recipe) return;
  showRecipe(recipe);
  focusScreen();
}
// The runtime's captures, as natively: Ctrl+F5 is a screenshot, Ctrl+Shift+F5 starts and
// stops the recorder; the files they wrote come back through page.download.
const downloads = createDownloads(document.getElementById("offers"));
function hotKey(modifiers) {
  deliver({ kind: 1, a: modifiers, text: "F5" });
  focusScreen();
}
buttons.record.addEventListener("click", () => hotKey(1 | 4));
buttons.fullscreen.addEventListener("click", () => {
  speaker.allow();
  toggleFullscreen();
});
// A played-back run's screenshot is its film's program's own, of the moment shown.
function filmScreenshot() {
  if (run && run.film && !run.ended && run.film.length !== null) run.film.screenshot(player.moment);
  focusScreen();
}
buttons.screenshot.addEventListener("click", () => (run && run.film ? filmScreenshot() : hotKey(1)));
buttons.link.addEventListener("click", copyLink);
buttons.keys.addEventListener("click", () => showKeypad(keypad.hidden));
buttons.again.addEventListener("click", () => start());
buttons.reload.addEventListener("click", () => location.reload());

// Settings errors name the page's query parameters, not the environment's variables.
export const queryNames = (line) => line.replace(/LAND1_([A-Z_]+)/g, (_, name) => name.toLowerCase());
// The program's title (its state) while it runs; the page's own otherwise.
const pageTitle = document.title;

function ended(page, status, reason) {
  if (page.ended) return;
  page.ended = true;
  speaker.tone(0);
  document.title = pageTitle;
  // The program that took the pictures is gone.
  buttons.record.disabled = buttons.screenshot.disabled = true;
  buttons.record.setAttribute("aria-pressed", "false");
  canvas.style.cursor = "default";
  const lines = page.errors.map(queryNames);
  if (!page.opened && (status !== 0 || reason)) {
    // Refused before the graphics started: only the line saying why.
    canvas.style.display = "none";
    message.textContent = lines.join("\n") || reason || `${programName} ended with status ${status}.`;
    document.body.dataset.state = "refused";
  } else {
    const end = reason ? `${programName} stopped: ${reason}`
                       : status === 0 ? `${programName} ended.` : `${programName} ended with status ${status}.`;
    message.textContent = lines.concat([end]).join("\n");
    buttons.again.hidden = false;
    if (!framed || document.hasFocus()) buttons.again.focus();
    document.body.dataset.state = "ended";
  }
  document.body.dataset.status = String(status);
  describeScreen();
}

// The program could not be loaded: one line saying why, and a reload.
function failed(page, why) {
  if (page) page.ended = true;
  if (page === run) liveGone();
  canvas.style.display = "none";
  message.textContent = `${programName} could not be loaded: ${why}.`;
  buttons.again.hidden = true;
  buttons.reload.hidden = false;
  document.body.dataset.state = "failed";
}

const loader = createProgram(program, (page, why) => failed(page, why));
const launch = loader.launch;

// Once it has been here the page works without the network too (service_worker.js). The
// worker's first fetches wait until a second after the program's first question, or 3 s at
// most.
let workerAsked = false;
function registerWorker() {
  if (workerAsked || !("serviceWorker" in navigator) || !window.isSecureContext) return;
  workerAsked = true;
  navigator.serviceWorker.register("service_worker.js").catch(() => {});
}
setTimeout(registerWorker, 3000);

// The canvas for a screen of `width` × `height`, and the buttons that need one.
function showCanvas(width, height) {
  mode = { width, height };
  canvas.width = width;
  canvas.height = height;
  canvas.style.display = "block";
  buttons.fullscreen.disabled = buttons.screenshot.disabled = buttons.link.disabled = false;
  buttons.record.disabled = false;
  layout();
  focusScreen();
}

function launchFilm(query) {
  const more = { download: downloads.receive, taken: downloads.taken() };
  return new Film(query, (page, on) => launch(Object.assign(page, unseenPage({ ...page, ...more })),
                                              { print() {}, ...on }));
}

// The run the page shows as a film: `film`, indexed or on its way; `line` a recipe line of the
// run, for the program's version.
function filmRun(film, line) {
  return { film, ended: false, opened: true, errors: [], version: (line || "").split(" ")[1] || "" };
}

// The film's program refused the recipe (a moment it cannot use): only its line, as a refused
// program's.
function filmRefused(page) {
  page.ended = true;
  canvas.style.display = "none";
  message.textContent = page.film.errors.map(queryNames).join("\n") || `${programName} could not play the run.`;
  document.body.dataset.state = "refused";
  document.body.dataset.status = "2";
  player.hide();
}

// A run its recipe holds whole (a link): played back as a film, paused at its moment if the
// link has one.
// `again`: the film of the run played before (Run again plays it from its start).
async function playBack(again) {
  const fields = new URLSearchParams(location.search);
  const film = again || launchFilm(filmQuery(location.search));
  const page = filmRun(film, "");
  run = page;
  if (!(await film.index())) return filmRefused(page);
  if (run !== page) return film.stop();  // the page went on to another run meanwhile
  film.module._land1_recipe_now();
  page.version = (film.recipe && film.recipe.line.split(" ")[1]) || "";
  const first = await film.seek(0);
  if (run !== page) return;
  showCanvas(first.width, first.height);
  // No program runs that could record; the film takes the screenshots.
  buttons.record.disabled = true;
  showAbout(false);
  const from = fields.get("from");
  tellCut(film);
  if (from !== null && Number(from) > film.length) {
    message.textContent = `land1: from=${from}: past the run's end (its last moment is ${film.length})`;
    player.load(film, 0, true);
  } else if (from !== null) {
    player.load(film, Number(from), false);
  } else {
    player.load(film, 0, true);
  }
  describeScreen();
}

// A film that stops before its run's end says so.
function tellCut(film) {
  if (film.cut) message.textContent = `The player shows the run's first ${film.length} draws; it goes on beyond them.`;
}

// The page's own run of a clip: the same recipe from `from` to `to` recorded by the program,
// downloaded as a GIF whose recipe names the range.
function recordClip(from, to) {
  if (!run || !run.film) return;
  const name = `${program}-${from}-${to}.gif`;
  const asked = downloads.askedNow();  // the clip takes a while
  message.textContent = `Recording the clip ${name}\u2026`;
  const page = unseenPage({
    query: "?" + clipQuery(run.film.query, from, to, name, query.get("capture_scale")),
    download: (file, bytes) => {
      downloads.receive(file, bytes, asked);
      message.textContent = `The clip is ${file} (draws ${from} to ${to}).`;
    },
  });
  const errors = [];
  launch(page, {
    print() {},
    printErr: (line) => errors.push(line),
    ended: (status) => { if (status !== 0) message.textContent = errors.map(queryNames).join("\n") || `The clip could not be recorded (status ${status}).`; },
  });
}

// A live run whose answers are in, or that ended: its film, for the bar.
function filmOfLive(page, final) {
  // A run that ended told its recipe as it ended.
  if (!final) page.module._land1_recipe_now();
  const film = launchFilm(filmQuery("?" + page.recipeQuery, !final));
  // The film of the run so far is not made, or not made on, once the run ended.
  if (final && page.liveFilm) page.liveFilm.stop();
  if (!final) {
    page.liveFilm = film;
    player.follow(film);
    film.index().then((ok) => {
      if (!ok) return;
      player.indexed();
      tellCut(film);
    });
    return;
  }
  film.index().then(async (ok) => {
    if (!ok || run !== page) return;
    run = Object.assign(filmRun(film, page.recipeLine), { ended: true, status: page.status });
    await player.load(film, film.length, false);
  });
}

function start() {
  buttons.again.hidden = true;
  message.textContent = "";
  document.body.dataset.state = "running";
  mirror.clear();
  const before = run && run.film && run.film.length !== null && isPlayedBack(location.search) ? run.film : null;
  if (run && run.film && !before) run.film.stop();
  player.hide();
  if (isPlayedBack(location.search)) {
    playBack(before);
    return;
  }
  const page = createLivePage({
    canvas, context, player, downloads, mirror, speaker, recordButton: buttons.record, toggleFullscreen,
    showCanvas, describeScreen,
    shown: (p) => run === p,
    firstQuestion: () => setTimeout(registerWorker, 1000),
    // The answers are in: the introduction makes room for the picture, once (the user may
    // open it again), and the bar comes, over the run's film.
    answersIn: (p) => {
      showAbout(false);
      filmOfLive(p, false);
    },
  });
  run = page;
  liveDraws();
  launch(page, {
    // A line while the program runs (a recording that cannot start, a query name that is no
    // setting) shows at once.
    printErr: (text) => {
      page.errors.push(text);
      console.error(text);
      if (!page.ended) message.textContent = page.errors.map(queryNames).join("\n");
    },
    ended: (status, reason) => {
      if (page.handedOver) return;
      liveGone();
      ended(page, status, reason);
      // A run that ended is played back: its film from the recipe it ended with.
      if ((page.folded || !page.asked) && page.recipeQuery !== undefined && !reason) {
        page.status = status;
        filmOfLive(page, true);
      }
    },
  });
}

// The program's script and code, fetched now; a run starts once they are here.
loader.load(start);
