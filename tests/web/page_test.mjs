// The web page in headless Chromium: a whole session typed into the page, read back from its
// canvas and compared with the native golden picture, and the page's ways of ending.
//
//   node tests/web/page_test.mjs PAGE_DIR CASE
//   (CASE: session, key_ends_run, bad_query, hot_keys, record, screenshot, introduction, downloads,
//    interrupt, recipes, touch_portrait, touch_landscape, accessible, load_failure, offline,
//    embedded, player_moments, player_seek, player_live, player_cut, player_clip,
//    player_bad_moments)
//
// PAGE_DIR holds index.html, land1.js and land1.wasm. Chromium is LAND1_CHROMIUM or the first
// of chromium, chromium-browser on PATH. Exit status 77 means "skipped".
import { runCase } from "./browser.mjs";
import { cases as captures } from "./page_captures_cases.mjs";
import { cases as device } from "./page_device_cases.mjs";
import { cases as loading } from "./page_loading_cases.mjs";
import { cases as player } from "./page_player_cases.mjs";
import { cases as session } from "./page_session_cases.mjs";

const [pageDir, testCase] = process.argv.slice(2);
const cases = { ...session, ...captures, ...device, ...loading, ...player };
await runCase(cases, testCase, pageDir);
