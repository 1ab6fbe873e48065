#include "player/control/PlayerError.h"

#include "player/methods/StringTable.h"
#include "player/methods/TableText.h"

namespace quovis {
namespace {

// Which messages name a video file.
bool namesVideo(int id) {
    switch (id) {
        case IdOpenFirstVideoFailed:
        case IdPlayFirstVideoFailed:
        case IdFirstVideoMissing:
        case IdOpenSecondVideoFailed:
        case IdPlaySecondVideoFailed:
        case IdSecondVideoMissing:
        case IdOpenSingleVideoFailed:
        case IdPlaySingleVideoFailed:
        case IdSingleVideoMissing:
            return true;
        default:
            return false;
    }
}

}  // namespace

std::string errorMessage(const PlayerError& error) {
    const char* text = playerString(error.id == -1 ? IdNoError : error.id);
    std::string message = text ? text : tableText(IdUnrecognizedError);
    // The table's text says only that some task could not be read: the task
    // and the reader's reason follow.
    if (error.id == IdTaskUnreadable || error.id == IdTaskUnreadableOpened) {
        if (error.path.empty()) return message;
        return message + "\n" + error.path + ": " + error.cause;
    }
    if (!namesVideo(error.id)) return message;
    return message + tableText(IdErrorWhileReadingFile) + error.path;
}

}  // namespace quovis
