// Lies beside the layers instead of in one.
