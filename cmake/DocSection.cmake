# doc_section(TEXT HEADING OUT)
# Sets OUT to the section of the Markdown TEXT that starts with the line
# HEADING ("## Scripts") and runs to the next heading, or fails when there is
# none such.
function(doc_section text heading out)
  string(FIND "${text}" "\n${heading}\n" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "no section \"${heading}\"")
  endif()
  math(EXPR at "${at} + 1")
  string(SUBSTRING "${text}" ${at} -1 text)
  string(FIND "${text}" "\n#" end)
  string(SUBSTRING "${text}" 0 ${end} text)
  set(${out} "${text}" PARENT_SCOPE)
endfunction()
