#include "app/ConveyorPrompts.h"

MessageAnswer ConveyorPrompts::showMessage(const MessageRequest& request) {
    if (!m_first)
        m_first = request;
    if (m_tell)
        m_tell(request);
    return request.buttons == MessageButtons::Ok ? MessageAnswer::Ok : MessageAnswer::No;
}
