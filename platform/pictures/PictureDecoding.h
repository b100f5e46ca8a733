#pragma once
// The child's side of a picture load: the file read, decoded or drawn, and
// written as the picture stream (see PictureStream.h).
#include <string>

#include "platform/Picture.h"
#include "platform/pictures/ChildProcess.h"
#include "platform/pictures/PictureFormat.h"

namespace framlet::pictures {

// In the parent, before the fork: what decoding the format needs that a
// child could not safely set up itself. Gives whether text can be drawn.
bool PrepareDecoding(PictureFormat format);

// In the child: reads the open file `fd` of `size` bytes from its start and
// writes the picture, handing finished pixels over when handOver says the
// parent can read them from here. False for a file that is no picture of
// the format.
bool DecodePictureFile(int fd, size_t size, PictureFormat format, bool withText, bool handOver, ChildWriter& out);

// LoadPicture with the way of handing the pixels back chosen: handOver
// where the parent can read the child's memory (ChildMemoryReadable), else
// through the pipe.
Picture LoadPictureFile(const std::string& path, const PictureWaiter& waiter, bool handOver);

}  // namespace framlet::pictures
