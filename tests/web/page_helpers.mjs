// What the page's browser tests share: typing the answers, reading a PNG's text, telling
// where two files differ, printing a figure.
import fs from "node:fs";
import path from "node:path";

export async function typeAnswers(page) {
  await page.focus("#screen");
  await page.keyboard.type("5 10 5 5");
  await page.keyboard.press("Enter");
}

// The text of a PNG's tEXt chunk `keyword`, or null.
export function pngText(png, keyword) {
  for (let at = 8; at + 12 <= png.length; at += 12 + png.readUInt32BE(at)) {
    const body = png.subarray(at + 8, at + 8 + png.readUInt32BE(at)).toString("latin1");
    if (png.toString("latin1", at + 4, at + 8) === "tEXt" && body.startsWith(keyword + "\0"))
      return body.slice(keyword.length + 1);
  }
  return null;
}

export function firstDifference(inPage, native, keep) {
  let at = 0;
  while (at < native.length && native[at] === inPage[at]) ++at;
  fs.writeFileSync(path.join(process.cwd(), keep), inPage);
  return `the page's file (${inPage.length} bytes, ${keep}) and the native one (${native.length}) differ from byte ${at}`;
}

export function figure(name, value) {
  console.log("figure: " + name + " " + value);
}
