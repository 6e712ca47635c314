#pragma once
// A post to a page the session shares with others, taken without a copy of
// the page when all it changes is what the form's inputs posted.
#include <vector>

#include "web/request.h"

namespace mardelle {

class TIWApplication;

// For a session showing a shared form, with a current post: true when the
// post changes nothing but controls' posted values that they can draw (an
// edit's or memo's text, a box's check, a list's choice), now held in
// session.SharedValues(), and fires
// no event that could change more; false (nothing done) when the session
// needs its own form.
bool TakeSharedFormPost(TIWApplication& session, const FormValues& values, const std::vector<UploadedFile>& files);

}  // namespace mardelle
