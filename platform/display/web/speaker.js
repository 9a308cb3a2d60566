// The PC speaker in the page: a square wave through Web Audio, once the page may sound (after
// the first key or click).
export function createSpeaker() {
  let audio = null, oscillator = null, gain = null, hz = 0;
  function tone(frequency) {
    hz = frequency;
    if (!audio) return;
    const now = audio.currentTime;
    if (hz > 0) oscillator.frequency.setValueAtTime(hz, now);
    gain.gain.setValueAtTime(hz > 0 ? 0.05 : 0, now);
  }
  // Called on every key and click: the first makes the sound, later ones wake it.
  function allow() {
    if (audio) {
      if (audio.state === "suspended") audio.resume();
      return;
    }
    const Audio = window.AudioContext || window.webkitAudioContext;
    if (!Audio) return;
    audio = new Audio();
    oscillator = audio.createOscillator();
    oscillator.type = "square";
    gain = audio.createGain();
    gain.gain.value = 0;
    oscillator.connect(gain).connect(audio.destination);
    oscillator.start();
    tone(hz);
  }
  return { allow, tone };
}
