// SDL's Web Audio backend calls two of emscripten's library functions without naming
// them as its needs: this entry names them, so the link keeps them (the sound device
// calls it once as it opens).
mergeInto(LibraryManager.library, {
  hoplane_web_audio_deps__deps: ['$autoResumeAudioContext', '$dynCall'],
  hoplane_web_audio_deps: function() {},
});
