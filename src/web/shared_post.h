#pragma once
// A post to a page the session shares with others, taken without a copy of
// the page when all it changes is what was typed or checked.
#include <vector>

#include "web/request.h"

namespace mardelle {

class TIWApplication;

// For a session showing a shared form, with a current post: true when the
// post changes nothing but controls' posted texts that they can draw (an
// edit's text, a box's check), now held in session.SharedValues(), and fires
// no event that could change more; false (nothing done) when the session
// needs its own form.
bool TakeSharedFormPost(TIWApplication& session, const FormValues& values, const std::vector<UploadedFile>& files);

}  // namespace mardelle
