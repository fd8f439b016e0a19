// sound.js - the program's beep through WebAudio, and the Ton switch that silences it.
//
// The desktop's beep (platform/core/tone.h, tone.cpp): kToneHz for kToneMs at 0.3 of full
// scale with 10 ms ramps at both ends, then kPauseMs of quiet. Beeps queue one after another;
// those beyond kMaxQueuedMs of queued sound are dropped.
import { kMaxQueuedMs, kPauseMs, kToneHz, kToneMs } from "./constants.js";

const kToneSeconds = kToneMs / 1000;
const kPauseSeconds = kPauseMs / 1000;
const kMaxQueuedSeconds = kMaxQueuedMs / 1000;
const kRampSeconds = 0.01;
const kLevel = 0.3;

// A page may make sound only once the user has used it, and an iPhone's or iPad's Safari
// starts it only inside the handler of a touch, click or key.
const kGestures = ["keydown", "pointerdown", "pointerup", "touchend", "click"];

// The Ton switch's setting, kept in localStorage. Storage may be refused (a browser's
// strictest privacy settings): then the switch is on at each visit.
const kSoundSetting = "snake-hanoi-strahlbild.ton";

function storedSound() {
  try {
    return localStorage.getItem(kSoundSetting) !== "aus";
  } catch {
    return true;
  }
}

function storeSound(on) {
  try {
    localStorage.setItem(kSoundSetting, on ? "an" : "aus");
  } catch {
    // kept for this visit only
  }
}

// The sound of the page whose Ton switch is `soundSwitch`: as the user left it, off for this
// visit with `muted` (?mute). Returns { beep }.
export function createSound(soundSwitch, muted) {
  soundSwitch.checked = storedSound() && !muted;
  soundSwitch.addEventListener("change", () => storeSound(soundSwitch.checked));

  // The sound runs only around beeps: a running AudioContext keeps an audio thread busy.
  let audio = null;
  let queueEnd = 0; // when the last queued beep and its pause are over, in the context's time
  let quiet = null; // suspends the context after the last beep

  // The context rests `ms` after the last sound.
  function restLater(ms) {
    clearTimeout(quiet);
    quiet = setTimeout(() => audio.suspend(), ms + 500);
  }

  // The first gesture makes the AudioContext and starts it (each one after that, until it
  // runs). A beep before that is dropped, not kept for later; so is one with the switch off.
  function startSound() {
    if (!soundSwitch.checked || !window.AudioContext) return;
    if (audio === null) audio = new AudioContext();
    audio.resume().then(
      () => {
        for (const type of kGestures) window.removeEventListener(type, startSound, true);
        if (queueEnd <= audio.currentTime) restLater(0);
      },
      () => {}, // not yet: the next gesture tries again
    );
  }
  for (const type of kGestures) window.addEventListener(type, startSound, true);

  function beep() {
    if (!soundSwitch.checked || audio === null) return;
    // Resting, or interrupted (a phone call on an iPhone).
    if (audio.state !== "running") audio.resume();
    const now = audio.currentTime;
    const start = Math.max(now, queueEnd);
    const end = start + kToneSeconds + kPauseSeconds;
    if (end - now > kMaxQueuedSeconds) return;
    queueEnd = end;
    const tone = audio.createOscillator();
    const level = audio.createGain();
    tone.frequency.value = kToneHz;
    level.gain.setValueAtTime(0, start);
    level.gain.linearRampToValueAtTime(kLevel, start + kRampSeconds);
    level.gain.setValueAtTime(kLevel, start + kToneSeconds - kRampSeconds);
    level.gain.linearRampToValueAtTime(0, start + kToneSeconds);
    tone.connect(level).connect(audio.destination);
    tone.start(start);
    tone.stop(start + kToneSeconds);
    restLater((end - now) * 1000);
  }

  return { beep };
}
