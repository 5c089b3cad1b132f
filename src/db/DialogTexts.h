// Texts a secondary dialog shows that depend on where it is: the branch
// wording of medical corporations and the hint area. UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace rendo {

// A label's caption as a medical corporation reads it: "本・支店" and then
// any other "支店" become "施設". Other captions come back unchanged.
std::string MedicalLabelText(std::string_view caption);

// Whether the data set open now is a medical corporation with code kind 1.
bool MedicalDataOpen();

// What the hint area shows for a control's hint: the part after the first
// "|" when there is one (the part before is the pop-up's), else the whole.
std::string HintAreaText(std::string_view hint);

}  // namespace rendo
