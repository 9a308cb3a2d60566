// The program itself: its script and its code fetched (the code compiled once for every run
// of the page), each run started on a page object (its Module.page), and the page objects of
// runs nobody sees (a film's, a clip's).

// Handing the thread back for no time at all: a message, which timers' clamping does not slow.
const channel = new MessageChannel();
const resumes = [];
channel.port1.onmessage = () => { const resume = resumes.shift(); if (resume) resume(); };
export function yieldNow(resume) { resumes.push(resume); channel.port2.postMessage(0); }

// The server's answer to a failed fetch of `name`, as the page says it.
const notArrived = (name, r) => `${name} did not arrive (the server answered ${r.status} ${r.statusText})`.replace(" )", ")");

// A page object for a program nobody sees: it shows nothing and takes no input; `more`
// overrides.
export function unseenPage(more) {
  const page = {
    query: "", events: [], wake: null, open() {}, close() {}, present() {}, text() {}, tone() {},
    setTitle() {}, screenshot() {}, download() {}, toggleFullscreen() {}, recipe() {},
    wait: () => new Promise((resolve) => yieldNow(resolve)),
  };
  return Object.assign(page, more);
}

// The program `program` (its files PROGRAM.js and PROGRAM.wasm beside the page, its own name
// in argv[0]); `failed(page, why)` when it cannot be loaded (why: one line).
export function createProgram(program, failed) {
  const files = { js: program + ".js", wasm: program + ".wasm" };
  let compiled = null;
  async function compileProgram() {
    let response;
    try {
      response = await fetch(files.wasm, { credentials: "same-origin" });
    } catch {
      throw `${files.wasm} did not arrive (the network is off or the server is gone)`;
    }
    if (!response.ok) throw notArrived(files.wasm, response);
    try {
      if ((response.headers.get("Content-Type") || "").startsWith("application/wasm"))
        return await WebAssembly.compileStreaming(response);
      return await WebAssembly.compile(await response.arrayBuffer());
    } catch (error) {
      throw error instanceof WebAssembly.CompileError ? `${files.wasm} is damaged (it is not a complete WebAssembly program)`
                                                      : `${files.wasm} could not be read (${error.message})`;
    }
  }
  function instantiate(page, imports, receive) {
    compiled = compiled || compileProgram();
    compiled.then((module) => WebAssembly.instantiate(module, imports)
                   .catch(() => { throw `${files.wasm} does not belong to this ${files.js} (files of two builds)`; })
                   .then((instance) => receive(instance, module)))
      .catch((why) => { compiled = null; failed(page, String(why)); });
    return {};
  }

  return {
    // Starts the program on `page`. `on`: module(land1) once it is there, printErr(line),
    // ended(status, reason) however it ends, and print(line) for its standard output (the
    // browser's console unless given).
    launch(page, on) {
      window.createLand1({
        page,
        thisProgram: program,  // the program's own name, in its title
        instantiateWasm: (imports, receive) => instantiate(page, imports, receive),
        print: on.print || ((text) => console.log(text)),
        printErr: on.printErr,
        // Every way out of the program ends here, with its status.
        onExit: (status) => on.ended(status, ""),
        quit: (status, thrown) => {
          on.ended(status, "");
          throw thrown;
        },
        onAbort: (what) => on.ended(-1, String(what)),
      }).then((land1) => {
        page.module = land1;
        if (on.module) on.module(land1);
        // argv is { program, NULL }, as a shell would start it.
        const argv = land1._malloc(8);
        land1.HEAPU32[argv >> 2] = land1.allocateUTF8(program);
        land1.HEAPU32[(argv >> 2) + 1] = 0;
        return land1.ccall("main", "number", ["number", "number"], [1, argv], { async: true })
                    .then((status) => land1._exit(status));
      })
        .catch((error) => { if (!(error && error.name === "ExitStatus")) on.ended(-1, String(error)); });
    },
    // Fetches the code (compiled while the script arrives) and the script, after the page's
    // first picture; `arrived()` once the script is here.
    load(arrived) {
      compiled = compileProgram();
      compiled.catch(() => {});  // a failure is told when a run asks for the program
      const script = document.createElement("script");
      script.src = files.js;
      script.onload = () => {
        if (typeof window.createLand1 === "function") arrived();
        else failed(null, `${files.js} is damaged (it does not define the program)`);
      };
      script.onerror = () => fetch(files.js, { method: "HEAD" }).then(
        (r) => failed(null, notArrived(files.js, r)),
        () => failed(null, `${files.js} did not arrive (the network is off or the server is gone)`));
      document.body.appendChild(script);
    },
  };
}
