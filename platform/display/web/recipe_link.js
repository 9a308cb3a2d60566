// The run's recipe as a link: Copy link, and the recipe shown under the toolbar.

// The recipe's fields in a page address; the link replaces them and keeps the others.
export const recipeFields = ["clock", "exact", "answers", "keys", "from", "stop"];

// The page at `address` (a URL or its text) with the recipe's query `recipeQuery` instead of
// its own recipe fields; its other settings stay, after the recipe's.
export function recipeLink(address, recipeQuery) {
  const url = new URL(address);
  const rest = new URLSearchParams(url.search);
  for (const name of recipeFields) rest.delete(name);
  const more = rest.toString();
  return url.origin + url.pathname + "?" + recipeQuery + (more ? "&" + more : "");
}

// Shows `recipe` ({ line, query }) and its link under the toolbar and copies the link.
// Returns the link.
export function showRecipe(recipe) {
  const link = recipeLink(location.href, recipe.query);
  document.getElementById("recipe-link").href = link;
  document.getElementById("recipe-text").textContent = recipe.line;
  document.getElementById("recipe").hidden = false;
  if (navigator.clipboard) navigator.clipboard.writeText(link).catch(() => {});
  return link;
}

// The recipe's fields of a page address's query (`search`, with or without "?"), as a query
// in the recipe's order; `withoutStop` leaves the stop out (a live run's moment so far).
export function filmQuery(search, withoutStop = false) {
  const given = new URLSearchParams(search);
  const out = new URLSearchParams();
  for (const name of recipeFields.concat(["from"])) {
    if (withoutStop && name === "stop") continue;
    if (given.has(name)) out.set(name, given.get(name));
  }
  return out.toString().replace(/%2C/g, ",").replace(/%3A/g, ":");
}

// A run its address holds whole (its answers, and its keys or a moment) is played back,
// unless the address asks the program to record it (record=): then the program runs it.
export function isPlayedBack(search) {
  const q = new URLSearchParams(search);
  return q.has("answers") && (q.has("keys") || q.has("stop") || q.has("from")) && !q.has("record");
}

// `query` (recipe fields) with the fields of `changes` set (null: left out), in the order
// the program writes them.
export function withFields(query, changes) {
  const given = new URLSearchParams(query);
  for (const [name, value] of Object.entries(changes)) {
    if (value === null) given.delete(name);
    else given.set(name, String(value));
  }
  const order = ["clock", "exact", "answers", "keys", "from", "stop"];
  const out = new URLSearchParams();
  for (const name of order) if (given.has(name)) out.set(name, given.get(name));
  return out.toString().replace(/%2C/g, ",").replace(/%3A/g, ":");
}

// The recipe of a film (`query`, its recipe fields) at `moment`: as `field` "from" (a link
// that opens paused there) or "stop" (a capture taken there). { line, query }.
export function momentLink(name, version, query, field, moment) {
  const q = field === "from" ? withFields(query, { from: moment }) : withFields(query, { from: null, stop: moment });
  const words = [...new URLSearchParams(q)].map(([k, v]) => `${k}=${v}`);
  return { line: [name, version, ...words].join(" "), query: q };
}

// The page address's query that records the clip `from`..`to` of a film (`query`) as `file`.
export function clipQuery(query, from, to, file, captureScale) {
  let q = withFields(query, { from, stop: to }) + "&record=" + encodeURIComponent(file) + "&speed=max";
  if (captureScale) q += "&capture_scale=" + encodeURIComponent(captureScale);
  return q;
}
