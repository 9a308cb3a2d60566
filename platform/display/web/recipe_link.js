// The run's recipe as a link: Copy link, and the recipe shown under the toolbar.

// The recipe's fields in a page address; the link replaces them and keeps the others.
export const recipeFields = ["clock", "exact", "answers", "keys", "stop"];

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
