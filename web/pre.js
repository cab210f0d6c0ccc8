// Runs before the game starts, in the browser and under node.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  if (typeof document === 'undefined') {
    // Headless runs under node: the current folder is the disk's, so --trace and --data-dir
    // paths mean what they do on the desktop.
    var cwd = process.cwd();
    FS.mkdirTree(cwd);
    FS.mount(NODEFS, { root: cwd }, cwd);
    FS.chdir(cwd);
    ENV.XDG_DATA_HOME = cwd + '/.bowhold-data';
    return;
  }
  // The page: the data folder lives in IndexedDB. It is read before the game starts, and handed
  // back after every save (page_library.js).
  ENV.XDG_DATA_HOME = '/lasting';
  FS.mkdir('/lasting');
  FS.mount(IDBFS, {}, '/lasting');
  Module.bowholdLasting = { running: false, again: false, writes: 0 };
  addRunDependency('bowhold-lasting');
  FS.syncfs(true, function (err) {
    if (err) {
      // Writing now would put an empty folder over the saved game: keep it, and say so.
      console.error('bowhold: the saved game could not be read from the browser: ' + err);
      Module.bowholdLasting.unreadable = true;
    }
    removeRunDependency('bowhold-lasting');
  });
});
