// The program's pictures, drawn in code so that they stay crisp at every size and scale:
// the image list of the trees (element types 1 to 24 at their type code, then the roles
// of the other nodes), the side-button and status-bar pictures, and the program picture.
#pragma once

#include <QIcon>
#include <QPixmap>

namespace merlux {

// Image n of the trees' image list (the numbers the tree data carries); 0 = no picture.
QIcon TreeImage(int index);

enum class Picture { Printer, Loudspeaker, OperatingPanel, BoxOpen, BoxClosed, Program };
QIcon PictureIcon(Picture picture);
// The program picture for the splash and about windows.
QPixmap ProgramPicture(int width, int height);
// One of the six activity pictures of the notification-area icon (0 to 5).
QIcon ActivityIcon(int step);

}  // namespace merlux
