// The pixels of a PNG as the browsers' screenshots make it, decoded by
// pngjs.
import pngjs from 'pngjs';

export function decodePng(buffer) {
  const { width, height, data } = pngjs.PNG.sync.read(buffer);
  return {
    width,
    height,
    // [r, g, b] of the pixel at x, y.
    at(x, y) {
      if (!Number.isInteger(x) || !Number.isInteger(y) || x < 0 || y < 0 || x >= width || y >= height) {
        throw new Error(`pixel ${x},${y} is outside the ${width} × ${height} picture`);
      }
      const i = (y * width + x) * 4;
      return [data[i], data[i + 1], data[i + 2]];
    },
  };
}
