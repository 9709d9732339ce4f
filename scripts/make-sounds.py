#!/usr/bin/env python3
"""Synthesises every sound of the game and its two music loops into assets/sounds/.

Everything is made here from oscillators, envelopes, seeded noise and short note
sequences (plain Python, no packages), and written as Ogg Vorbis by Debian's `oggenc`
(vorbis-tools) with a fixed serial number, so a rerun writes the same bytes.

Effects are mono, the music stereo, all at 44.1 kHz. Every effect is brought to the
same loudness (ITU-R BS.1770 K-weighted, over its own length: what a meter reads with
the sound played back to back) under a -3 dBFS peak, with a few ms of fade-in and a
tail that ends at exact zero; the music sits 6 dB lower.
The notes come from one C major pentatonic family, so sounds that overlap agree.

    python3 scripts/make-sounds.py [--list]   # --list prints name, seconds, peak dBFS
"""
import math
import os
import random
import shutil
import struct
import subprocess
import sys

RATE = 44100
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "sounds")
EFFECT_LUFS = -20.0  # every effect, over its own length
PEAK_DB = -3.5  # the encoder adds a few tenths
MUSIC_LUFS = -26.0
TAU = 2 * math.pi


def note(n):
    """Frequency of a MIDI note number (69 = A4 = 440 Hz)."""
    return 440.0 * 2 ** ((n - 69) / 12.0)


# C major pentatonic, as MIDI numbers from C4 up over three octaves.
PENTA = [60 + o * 12 + s for o in range(4) for s in (0, 2, 4, 7, 9)]


def silence(seconds):
    return [0.0] * int(seconds * RATE)


def mix_into(buf, part, at=0.0, gain=1.0):
    start = int(at * RATE)
    need = start + len(part)
    if need > len(buf):
        buf.extend([0.0] * (need - len(buf)))
    for i, x in enumerate(part):
        buf[start + i] += gain * x
    return buf


def envelope(n, attack, decay, sustain=0.0, hold=0.0):
    """Attack (linear) then hold, then an exponential decay towards sustain."""
    a = max(1, int(attack * RATE))
    h = int(hold * RATE)
    k = 1.0 / max(1e-4, decay * RATE)
    out = []
    for i in range(n):
        if i < a:
            out.append(i / a)
        elif i < a + h:
            out.append(1.0)
        else:
            out.append(sustain + (1 - sustain) * math.exp(-(i - a - h) * k))
    return out


def tone(freq, seconds, shape="sine", attack=0.005, decay=0.1, sustain=0.0, hold=0.0,
         glide_to=None, vibrato=0.0, phase=0.0):
    """One oscillator note. shape: sine, tri, square (soft, a few odd partials), saw."""
    n = int(seconds * RATE)
    env = envelope(n, attack, decay, sustain, hold)
    out = []
    ph = phase
    for i in range(n):
        t = i / RATE
        f = freq
        if glide_to is not None:
            f = freq * (glide_to / freq) ** (i / max(1, n - 1))
        if vibrato:
            f *= 1 + vibrato * math.sin(TAU * 5.5 * t)
        ph += f / RATE
        p = ph % 1.0
        if shape == "sine":
            x = math.sin(TAU * p)
        elif shape == "tri":
            x = 4 * abs(p - 0.5) - 1
        elif shape == "square":
            x = (math.sin(TAU * p) + math.sin(3 * TAU * p) / 3 + math.sin(5 * TAU * p) / 5) * 0.8
        else:  # saw, soft: four partials
            x = sum(math.sin(k * TAU * p) / k for k in range(1, 5)) * 0.6
        out.append(x * env[i])
    return out


def bell(freq, seconds, decay=0.3, partials=((1, 1.0), (2.76, 0.45), (5.4, 0.2))):
    """Glassy ding: inharmonic sine partials, the higher ones dying sooner."""
    out = [0.0] * int(seconds * RATE)
    for ratio, amp in partials:
        part = tone(freq * ratio, seconds, "sine", 0.002, decay / ratio ** 0.5)
        mix_into(out, part, 0, amp)
    return out


class Noise:
    def __init__(self, seed):
        self.r = random.Random(seed)

    def take(self, n):
        return [self.r.random() * 2 - 1 for _ in range(n)]


def lowpass(x, cutoff):
    """One-pole low-pass; cutoff may be a number or a function of the sample index."""
    out = []
    y = 0.0
    fixed = not callable(cutoff)
    a = 1 - math.exp(-TAU * cutoff / RATE) if fixed else 0
    for i, v in enumerate(x):
        if not fixed:
            a = 1 - math.exp(-TAU * cutoff(i) / RATE)
        y += a * (v - y)
        out.append(y)
    return out


def bandpass(x, centre, q=2.0):
    """RBJ band-pass (constant peak gain); centre may be a function of the sample index."""
    out = []
    x1 = x2 = y1 = y2 = 0.0
    for i, v in enumerate(x):
        f = centre(i) if callable(centre) else centre
        w = TAU * min(f, RATE * 0.45) / RATE
        alpha = math.sin(w) / (2 * q)
        b0, b2 = alpha, -alpha
        a0, a1, a2 = 1 + alpha, -2 * math.cos(w), 1 - alpha
        y = (b0 * v + b2 * x2 - a1 * y1 - a2 * y2) / a0
        x2, x1, y2, y1 = x1, v, y1, y
        out.append(y)
    return out


def shaped(x, env):
    return [a * b for a, b in zip(x, env)]


def noise_burst(seed, seconds, centre, q=1.5, attack=0.002, decay=0.04):
    n = int(seconds * RATE)
    # Rounded off above 7 kHz: soft, never hissing.
    noise = lowpass(bandpass(Noise(seed).take(n), centre, q), 7000)
    return shaped(noise, envelope(n, attack, decay))


def fades(x, fade_in=0.003, fade_out=0.012):
    """A few ms in, and a tail that ends at exact zero."""
    n = len(x)
    fi = min(n, int(fade_in * RATE))
    fo = min(n, int(fade_out * RATE))
    for i in range(fi):
        x[i] *= i / fi
    for i in range(fo):
        x[n - 1 - i] *= i / fo
    if n:
        x[-1] = 0.0
    return x


def biquad(x, b0, b1, b2, a0, a1, a2):
    out = []
    x1 = x2 = y1 = y2 = 0.0
    for v in x:
        y = (b0 * v + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2) / a0
        x2, x1, y2, y1 = x1, v, y1, y
        out.append(y)
    return out


def loudness(channels):
    """BS.1770 loudness in LUFS of the whole signal (no gating: sounds are short)."""
    total = 0.0
    for x in channels:
        # The K-weighting: a high shelf of +4 dB, then a high-pass at 38 Hz.
        a = 10 ** (4.0 / 40)
        w = TAU * 1681.974450955533 / RATE
        al = math.sin(w) / (2 * 0.7071752369554196)
        c = math.cos(w)
        y = biquad(x, a * ((a + 1) + (a - 1) * c + 2 * math.sqrt(a) * al),
                   -2 * a * ((a - 1) + (a + 1) * c),
                   a * ((a + 1) + (a - 1) * c - 2 * math.sqrt(a) * al),
                   (a + 1) - (a - 1) * c + 2 * math.sqrt(a) * al,
                   2 * ((a - 1) - (a + 1) * c),
                   (a + 1) - (a - 1) * c - 2 * math.sqrt(a) * al)
        w = TAU * 38.13547087602444 / RATE
        al = math.sin(w) / (2 * 0.5003270373238773)
        c = math.cos(w)
        y = biquad(y, (1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + al, -2 * c, 1 - al)
        total += sum(v * v for v in y) / max(1, len(y))
    return -0.691 + 10 * math.log10(total) if total > 0 else -120.0


def level(channels, lufs, peak_db=PEAK_DB):
    """Scales to the target loudness, never past the peak limit."""
    peak = max(max((abs(v) for v in x), default=0.0) for x in channels)
    if peak == 0:
        return channels
    gain = min(10 ** ((lufs - loudness(channels)) / 20), 10 ** (peak_db / 20) / peak)
    return [[v * gain for v in x] for x in channels]


# --- effects ------------------------------------------------------------------

def step(freq, seed):
    body = tone(freq, 0.11, "tri", 0.005, 0.028)
    tick = noise_burst(seed, 0.02, 2500, 1.0, 0.001, 0.004)
    return mix_into(body, tick, 0, 0.35)


def apple():
    out = silence(0.14)
    mix_into(out, noise_burst(11, 0.06, 3200, 1.2, 0.003, 0.03), 0.0)
    mix_into(out, noise_burst(12, 0.07, 2600, 1.2, 0.003, 0.035), 0.045, 0.8)
    mix_into(out, tone(note(79), 0.08, "sine", 0.002, 0.02), 0.0, 0.25)
    return out


def apple_tenth():
    out = silence(0.5)
    for k, n in enumerate((76, 79, 84)):
        mix_into(out, bell(note(n), 0.3, 0.12), k * 0.07, 0.8)
    return out


def boost_start():
    n = int(0.5 * RATE)
    sweep = lambda i: 400 * (3000 / 400) ** min(1.0, i / (0.4 * RATE))
    whoosh = bandpass(Noise(21).take(n), sweep, 3.0)
    env = [math.sin(math.pi * min(1.0, i / n)) ** 1.5 for i in range(n)]
    out = shaped(whoosh, env)
    mix_into(out, tone(note(60), 0.5, "sine", 0.05, 0.3, glide_to=note(72)), 0, 0.25)
    return out


def boost_loop():
    # Whole cycles in the loop's length (1 s), so it repeats without a seam.
    n = RATE
    out = [0.0] * n
    for f, g in ((110.0, 0.5), (111.0, 0.5), (165.0, 0.25)):
        for i in range(n):
            p = (f * i / RATE) % 1.0
            out[i] += g * sum(math.sin(k * TAU * p) / k for k in range(1, 6))
    out = lowpass(lowpass(out, 700), 700)
    # The filter's start-up is a loop's seam: take the second second's shape.
    warm = lowpass(lowpass(out + out, 700), 700)
    return warm[n:]


def shit():
    n = int(0.28 * RATE)
    src = Noise(31).take(n)
    centre = lambda i: 300 * (80 / 300) ** (i / n)
    wet = bandpass(lowpass(src, 900), centre, 1.2)
    out = shaped(wet, envelope(n, 0.004, 0.08))
    mix_into(out, tone(300, 0.2, "sine", 0.003, 0.06, glide_to=80), 0, 0.5)
    return out


def crystal():
    return bell(note(88), 0.4, 0.3)


def gem():
    return bell(note(91), 0.3, 0.18)


def key():
    out = silence(0.55)
    for k, n in enumerate((84, 88, 91, 96)):
        mix_into(out, bell(note(n), 0.25, 0.09), k * 0.06, 0.7)
    return out


def checkpoint():
    out = silence(0.5)
    mix_into(out, tone(note(72), 0.3, "tri", 0.004, 0.12), 0.0, 0.7)
    mix_into(out, tone(note(79), 0.4, "tri", 0.004, 0.16), 0.1, 0.7)
    return out


def portal():
    n = int(0.6 * RATE)
    out = tone(note(67), 0.6, "sine", 0.02, 0.25, glide_to=note(91), vibrato=0.02)
    shimmer = bandpass(Noise(41).take(n), lambda i: 2000 + 4000 * i / n, 4.0)
    return mix_into(out, shaped(shimmer, envelope(n, 0.05, 0.2)), 0, 0.6)


def warning():
    out = silence(0.4)
    for k in range(7):
        mix_into(out, noise_burst(50 + k, 0.045, 1800 + 150 * (k % 2), 2.0, 0.002, 0.02),
                 k * 0.05, 1.0 - 0.08 * k)
    return out


def cannon_shot():
    out = tone(140, 0.3, "sine", 0.002, 0.07, glide_to=55)
    n = int(0.15 * RATE)
    puff = shaped(lowpass(Noise(61).take(n), 1200), envelope(n, 0.002, 0.03))
    return mix_into(out, puff, 0, 0.8)


def cannon_landing():
    out = tone(90, 0.25, "sine", 0.002, 0.05, glide_to=50)
    return mix_into(out, noise_burst(62, 0.12, 500, 0.8, 0.001, 0.03), 0, 0.8)


def crack():
    out = silence(0.3)
    for k, at in enumerate((0.0, 0.035, 0.06, 0.11, 0.15)):
        mix_into(out, noise_burst(70 + k, 0.045, 3000 - 300 * k, 2.5, 0.001, 0.016), at,
                 1.0 - 0.12 * k)
    return out


def collapse():
    n = int(0.6 * RATE)
    rumble = shaped(lowpass(Noise(81).take(n), lambda i: 900 - 700 * i / n),
                    envelope(n, 0.01, 0.18))
    out = mix_into(rumble, tone(160, 0.45, "sine", 0.005, 0.15, glide_to=60), 0, 0.5)
    for k in range(5):
        mix_into(out, noise_burst(90 + k, 0.04, 1400, 2.0, 0.001, 0.01), 0.05 + k * 0.08, 0.5)
    return out


def death():
    out = noise_burst(101, 0.12, 900, 0.7, 0.002, 0.03)
    return mix_into(out, tone(600, 0.3, "sine", 0.005, 0.12, hold=0.08, glide_to=150), 0.02)


def respawn():
    out = tone(note(67), 0.35, "sine", 0.01, 0.12, glide_to=note(79))
    return mix_into(out, bell(note(91), 0.3, 0.12), 0.12, 0.4)


def rival_finish():
    out = silence(0.4)
    mix_into(out, tone(note(74), 0.2, "tri", 0.004, 0.07), 0.0, 0.6)
    mix_into(out, tone(note(69), 0.3, "tri", 0.004, 0.1), 0.09, 0.6)
    return out


def finish():
    out = silence(0.7)
    for k, n in enumerate((72, 76, 79)):
        mix_into(out, tone(note(n), 0.2, "square", 0.004, 0.06), k * 0.08, 0.5)
    mix_into(out, bell(note(84), 0.45, 0.25), 0.24, 0.8)
    return out


def victory():
    out = silence(1.5)
    for k, n in enumerate((72, 74, 76, 79, 81)):
        mix_into(out, tone(note(n), 0.18, "square", 0.004, 0.05), k * 0.09, 0.45)
        mix_into(out, tone(note(n - 12), 0.18, "tri", 0.004, 0.05), k * 0.09, 0.35)
    for n in (72, 76, 79, 84):
        mix_into(out, tone(note(n), 1.0, "square", 0.01, 0.35, sustain=0.0, hold=0.2,
                           vibrato=0.006), 0.47, 0.28)
    return out


def defeat():
    out = silence(1.2)
    for k, n in enumerate((67, 64, 60)):
        mix_into(out, tone(note(n), 0.45, "tri", 0.01, 0.18, hold=0.1, vibrato=0.004), k * 0.28)
    return out


def count_tick():
    return mix_into(tone(note(96), 0.05, "sine", 0.001, 0.012),
                    noise_burst(111, 0.01, 4000, 2.0, 0.0005, 0.002), 0, 0.3)


def shop_tick():
    return mix_into(tone(note(84), 0.06, "tri", 0.001, 0.015),
                    noise_burst(121, 0.012, 3000, 2.0, 0.0005, 0.003), 0, 0.4)


def shop_prize():
    out = silence(1.0)
    for k, n in enumerate((79, 84, 88, 91, 96)):
        mix_into(out, bell(note(n), 0.4, 0.15), k * 0.06, 0.6)
    mix_into(out, tone(note(72), 0.8, "tri", 0.01, 0.3, hold=0.1), 0.3, 0.4)
    return out


def chest_open():
    n = int(0.25 * RATE)
    creak = shaped(bandpass(Noise(131).take(n), lambda i: 500 + 300 * math.sin(i / 900), 6.0),
                   envelope(n, 0.02, 0.08))
    out = mix_into(silence(0.8), creak, 0)
    for k, m in enumerate((84, 88, 91)):
        mix_into(out, bell(note(m), 0.4, 0.15), 0.2 + k * 0.07, 0.5)
    return out


def button():
    out = noise_burst(141, 0.004, 3500, 1.0, 0.0005, 0.001)
    return mix_into(out, tone(note(84), 0.04, "sine", 0.001, 0.01), 0.002, 0.8)


EFFECTS = {
    "StepLeft": lambda: step(note(55), 1),
    "StepRight": lambda: step(note(59), 2),
    "Apple": apple,
    "AppleTenth": apple_tenth,
    "BoostStart": boost_start,
    "BoostLoop": boost_loop,
    "Shit": shit,
    "Crystal": crystal,
    "Gem": gem,
    "Key": key,
    "Checkpoint": checkpoint,
    "Portal": portal,
    "ObstacleWarning": warning,
    "CannonShot": cannon_shot,
    "CannonLanding": cannon_landing,
    "PlatformCrack": crack,
    "PlatformCollapse": collapse,
    "Death": death,
    "Respawn": respawn,
    "RivalFinish": rival_finish,
    "Finish": finish,
    "Victory": victory,
    "Defeat": defeat,
    "CountTick": count_tick,
    "ShopTick": shop_tick,
    "ShopPrize": shop_prize,
    "ChestOpen": chest_open,
    "Button": button,
}
LOOPS = {"BoostLoop"}  # no fades: they repeat seamlessly
QUIETER = {"BoostLoop": -8.0}  # a hum under the steps, not over them

# --- music --------------------------------------------------------------------


def music(bpm, bars, chords, melody, seed, bass_shape="tri", lead_shape="square"):
    """Stereo loop: bass on each beat, a plucked chord on the off-beats, a lead line.

    chords: one root MIDI number per bar; melody: (beat, MIDI, beats) tuples over the
    whole loop. Notes that ring past the end wrap round to the start, so it loops.
    """
    beat = 60.0 / bpm
    length = int(bars * 4 * beat * RATE)
    left = [0.0] * length
    right = [0.0] * length

    def put(part, at, gl, gr):
        start = int(at * RATE)
        for i, x in enumerate(part):
            j = (start + i) % length
            left[j] += gl * x
            right[j] += gr * x

    for b, root in enumerate(chords):
        for k in range(4):
            t = (b * 4 + k) * beat
            put(tone(note(root - 12), beat * 0.9, bass_shape, 0.005, beat * 0.35), t, 0.55, 0.55)
            for m, pan in ((root, 0.3), (root + 4, 0.5), (root + 7, 0.7)):
                pl = tone(note(m), beat * 0.45, "tri", 0.003, beat * 0.12)
                put(pl, t + beat / 2, 0.18 * (1 - pan) * 2, 0.18 * pan * 2)
    n = Noise(seed)
    for b in range(bars * 8):  # a soft shaker on eighths
        hit = shaped(bandpass(n.take(int(0.04 * RATE)), 6000, 1.5),
                     envelope(int(0.04 * RATE), 0.001, 0.008))
        put(hit, b * beat / 2, 0.08 if b % 2 else 0.12, 0.12 if b % 2 else 0.08)
    for at, m, beats in melody:
        put(tone(note(m), beats * beat, lead_shape, 0.01, beats * beat * 0.4, vibrato=0.004),
            at * beat, 0.3, 0.26)
    return level([left, right], MUSIC_LUFS)


def race_music():
    chords = [60, 67, 69, 65, 60, 67, 65, 67]  # C G Am F C G F G
    motif = [(0, 76, 0.5), (0.5, 79, 0.5), (1, 81, 1), (2, 79, 0.5), (2.5, 76, 0.5), (3, 74, 1)]
    melody = []
    for bar, shift in enumerate((0, -3, 2, 0, 0, -3, 5, 3)):
        for at, m, beats in motif:
            melody.append((bar * 4 + at, m + (shift if m != 79 else 0), beats))
    return music(116, 8, chords, melody, 201)


def screens_music():
    chords = [60, 57, 65, 67, 60, 57, 62, 67]  # C Am F G C Am Dm G
    line = [(0, 72, 1.5), (1.5, 74, 0.5), (2, 76, 2), (4, 79, 1), (5, 76, 1), (6, 74, 2),
            (8, 72, 1.5), (9.5, 69, 0.5), (10, 72, 2), (12, 74, 1), (13, 76, 1), (14, 74, 2)]
    melody = line + [(16 + at, m, beats) for at, m, beats in line]
    return music(96, 8, chords, melody, 202, "sine", "tri")


MUSIC = {"MusicRace": race_music, "MusicScreens": screens_music}

# --- writing ------------------------------------------------------------------


def pcm16(samples):
    return b"".join(struct.pack("<h", max(-32767, min(32767, int(round(v * 32767)))))
                    for v in samples)


def encode(name, data, channels, serial):
    path = os.path.join(OUT, name + ".ogg")
    cmd = ["oggenc", "--quiet", "-r", "-B", "16", "-C", str(channels), "-R", str(RATE),
           "-q", "4", "-s", str(serial), "--ignorelength", "-o", path, "-"]
    subprocess.run(cmd, input=data, check=True)
    return path


def main():
    if not shutil.which("oggenc"):
        sys.exit("make-sounds: oggenc is missing (Debian: vorbis-tools)")
    os.makedirs(OUT, exist_ok=True)
    listing = "--list" in sys.argv
    serial = 1000
    for name, make in EFFECTS.items():
        x = make()
        x = level([x], EFFECT_LUFS + QUIETER.get(name, 0.0))[0]
        if name not in LOOPS:
            x = fades(x)
        serial += 1
        encode(name, pcm16(x), 1, serial)
        if listing:
            peak = max(abs(v) for v in x)
            print(f"{name}\t{len(x) / RATE:.3f}\t{20 * math.log10(peak):.1f}")
    for name, make in MUSIC.items():
        left, right = make()
        inter = [v for pair in zip(left, right) for v in pair]
        serial += 1
        encode(name, pcm16(inter), 2, serial)
        if listing:
            peak = max(abs(v) for v in inter)
            print(f"{name}\t{len(left) / RATE:.3f}\t{20 * math.log10(peak):.1f}")


if __name__ == "__main__":
    main()
