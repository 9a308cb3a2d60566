// The canvas's name for a screen reader: what the program is doing.

// The name of `name`'s screen for the run `run` (null: none) with a screen (`shown`), whose
// console's last line is `line`; `says`: what the program's screen shows while it runs and
// once it waits for a key, in its own words.
export function screenLabel(name, says, run, shown, line) {
  let what = "";
  if (!run || !shown) what = "";
  else if (run.ended) what = `: the last picture; ${name} has ended`;
  else if (run.film) what = ": the run played back";
  else if (run.paused) what = ": paused";
  else if (run.editing) what = ", asking: " + line.trim();
  else if (run.waiting) what = ": " + says.waiting;
  else what = ": " + says.running;
  return `${name}'s screen` + what;
}
