# The window's tests once more with only the fonts of a fresh machine: what scripts/bootstrap
# installs (fonts-dejavu-core), with the system's rendering rules and nothing else.
set(dejavu /usr/share/fonts/truetype/dejavu)
set(fresh_fonts ${CMAKE_CURRENT_BINARY_DIR}/fresh-machine-fonts)
if(EXISTS ${dejavu}/DejaVuSans.ttf)
  file(MAKE_DIRECTORY ${fresh_fonts}/fonts)
  foreach(font DejaVuSans DejaVuSans-Bold DejaVuSansMono DejaVuSansMono-Bold DejaVuSerif
          DejaVuSerif-Bold)
    if(EXISTS ${dejavu}/${font}.ttf)
      file(CREATE_LINK ${dejavu}/${font}.ttf ${fresh_fonts}/fonts/${font}.ttf SYMBOLIC)
    endif()
  endforeach()
  file(WRITE ${fresh_fonts}/fonts.conf
"<?xml version=\"1.0\"?>
<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">
<fontconfig>
  <include ignore_missing=\"yes\">/etc/fonts/conf.d</include>
  <reset-dirs/>
  <dir>${fresh_fonts}/fonts</dir>
  <cachedir>${fresh_fonts}/cache</cachedir>
</fontconfig>
")
  gtest_discover_tests(app_window_tests DISCOVERY_TIMEOUT 60 TEST_PREFIX FreshMachineFonts.
    PROPERTIES ENVIRONMENT FONTCONFIG_FILE=${fresh_fonts}/fonts.conf)
else()
  message(STATUS "DejaVu fonts missing: the window's fresh-machine font tests are not registered")
endif()
