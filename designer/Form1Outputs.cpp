// Preview, the two code generators and the help launch. The preview window,
// the generators and the help window are separate windows; they are reached
// from here once they are part of the program.
#include "designer/Form1.h"

namespace framlet {

void Form1::PreviewForm() {}

void Form1::ReturnForm() {}

void Form1::CopyInClipBoard() {}

void Form1::BuildCode() {}

// Hides the designer and shows the demo and help windows, which bring it back;
// until they exist the designer stays on screen.
void Form1::ShowHelp() {}

}  // namespace framlet
