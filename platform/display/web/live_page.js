// The page object (Module.page) of a program running live: its frames on the canvas, its
// events from the page's keys, its sleeps handed to its film's making (spare_time.js).
import { yieldNow } from "./program.js";
import { liveDraws, liveSleeps } from "./spare_time.js";

// `ui`: canvas, context, player, downloads, mirror, speaker, recordButton, toggleFullscreen,
// showCanvas(width, height), describeScreen(), shown(page) (the page shows this run now),
// firstQuestion() (the program asked for the first time), answersIn(page) (once, when the
// answers were read).
export function createLivePage(ui) {
  const { canvas, context } = ui;
  const page = {
    query: location.search, taken: ui.downloads.taken(), events: [], wake: null, ended: false,
    opened: false, errors: [],
    editing: false, asked: false, waiting: false, paused: false, folded: false,
    open(width, height) {
      page.opened = true;
      ui.showCanvas(width, height);
    },
    close() {},
    present(bytes, width, height, cursor, editing, answered, moment) {
      if (page.handedOver) return;
      if (canvas.width !== width || canvas.height !== height) page.open(width, height);
      const pixels = new Uint8ClampedArray(bytes.buffer, bytes.byteOffset, bytes.length);
      context.putImageData(new ImageData(pixels, width, height), 0, 0);
      page.presentedAt = performance.now();
      ui.player.liveAt(moment);
      // The driver's arrow is the browser's own pointer, which it follows.
      canvas.style.cursor = cursor ? "default" : "none";
      if (page.editing !== editing) {
        page.editing = editing;
        if (editing && !page.asked) {
          page.asked = true;
          ui.firstQuestion();
        }
        ui.describeScreen();
      }
      if (answered && !editing && !page.folded) {
        page.folded = true;
        ui.answersIn(page);
      }
    },
    wait(ms) {
      return new Promise((resolve) => {
        let done = false, timer = 0;
        // While the run sleeps, its film is made.
        const shown = () => ui.shown(page) && !page.handedOver;
        const finish = () => {
          if (done) return;
          done = true;
          page.wake = null;
          clearTimeout(timer);
          if (shown()) liveDraws();
          resolve();
        };
        // A key during a hand-over is taken at once: the hand-over's own message may come
        // only after the browser's next frame.
        page.wake = page.events.length > 0 ? null : finish;
        if (page.events.length > 0 || ms <= 0) return yieldNow(finish);
        timer = setTimeout(finish, ms);
        if (shown()) liveSleeps(performance.now() + ms);
      });
    },
    text: ui.mirror.text,
    tone: ui.speaker.tone,
    download: ui.downloads.receive,
    toggleFullscreen: ui.toggleFullscreen,
    recipe(line, query) {
      page.recipeLine = line;
      page.recipeQuery = query;
    },
    setTitle(title) {
      if (page.ended || page.handedOver) return;
      document.title = title;
      ui.recordButton.setAttribute("aria-pressed", String(title.includes("\u2014 recording")));
      page.paused = title.includes("\u2014 paused");
      page.waiting = /\u2014 (waiting for a key|finished)/.test(title);
      ui.describeScreen();
    },
  };
  return page;
}
