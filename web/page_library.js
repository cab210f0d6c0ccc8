// What the game asks of the page, linked into the browser build with --js-library.
mergeInto(LibraryManager.library, {
  // Counts the frames the game has drawn, and keeps when the first one was, for the page's tests.
  bowhold_frame_drawn: function () {
    Module.bowholdFrames = (Module.bowholdFrames || 0) + 1;
    if (Module.bowholdFrames === 1) Module.bowholdFirstFrameAt = performance.now();
  },

  bowhold_in_page: function () {
    return typeof document !== 'undefined' ? 1 : 0;
  },

  // The data folder is IndexedDB behind the file layer (mounted in pre.js). A hand-over asked for
  // while one runs is made once that one ends, so the last save always reaches the browser.
  bowhold_sync_to_lasting_storage__deps: ['$FS'],
  bowhold_sync_to_lasting_storage: function () {
    if (!Module.bowholdLasting) return;  // node: the data folder is the disk itself
    var s = Module.bowholdLasting;
    if (s.unreadable) { Module['_bowhold_lasting_storage_done'](0); return; }
    if (s.running) { s.again = true; return; }
    s.running = true;
    // A save made while a hand-over runs can remove files it had listed, which fails it: then the
    // next hand-over, of the newer folder, is what counts. One that fails on its own is tried once
    // more before the player is told.
    var tries = 0;
    var run = function () {
      tries += 1;
      FS.syncfs(false, function (err) {
        if (s.again) { s.again = false; tries = 0; run(); return; }
        if (err && tries < 2) { run(); return; }
        if (err) console.error('bowhold: the browser did not keep the data folder: ' + err);
        Module['_bowhold_lasting_storage_done'](err ? 0 : 1);
        s.writes += 1;
        s.running = false;
      });
    };
    run();
  },
});
