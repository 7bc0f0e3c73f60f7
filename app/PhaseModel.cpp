// The mean lunation model (written by the phase-model work in progress).
