/*
 * Answers message requests at once, remembering the first one until it is cleared.
 */
#include "app/ConveyorPrompts.h"

MessageAnswer ConveyorPrompts::showMessage(const MessageRequest& request) {
    if (!m_first)
        m_first = request;
    return request.buttons == MessageButtons::Ok ? MessageAnswer::Ok : MessageAnswer::No;
}
