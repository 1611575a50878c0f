// For a page's sound: installed before the page runs (page.evaluateOnNewDocument), so that nothing
// a test does counts as a user gesture (an evaluate would), this puts an analyser on everything
// the page connects to the speakers, in window.speakerAnalysers.
export function analyseSpeakers() {
  window.speakerAnalysers = [];
  const connect = AudioNode.prototype.connect;
  AudioNode.prototype.connect = function(target, ...rest) {
    if (target instanceof AudioDestinationNode) {
      const analyser = new AnalyserNode(target.context, {fftSize: 2048});
      connect.call(this, analyser);
      window.speakerAnalysers.push(analyser);
    }
    return connect.call(this, target, ...rest);
  };
}
