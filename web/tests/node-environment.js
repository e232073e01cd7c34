// Given to the test programs of the web build (--pre-js): node's
// environment becomes the program's, which emscripten would otherwise give
// a fixed one, so that CTest's settings (SDL's drivers) reach SDL.
Module['preRun'] = (Module['preRun'] || []).concat([function () {
  for (var name in process.env) {
    ENV[name] = process.env[name];
  }
}]);
