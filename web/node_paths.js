// Ahead of everything else in the script, the data's loader included: under node the wasm and the
// data sit beside this script, wherever it is run from.
var Module = typeof Module !== 'undefined' ? Module : {};
if (typeof document === 'undefined' && typeof __dirname !== 'undefined') {
  Module.locateFile = function (path) { return __dirname + '/' + path; };
}
