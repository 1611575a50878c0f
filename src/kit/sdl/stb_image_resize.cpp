// The area-filter resampler's code, compiled once for the kit.
#define STB_IMAGE_RESIZE_IMPLEMENTATION
#include <stb_image_resize.h>
