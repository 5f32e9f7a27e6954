// The framework's registry of published classes and named constants (colours, cursors,
// character sets, modal results): what form data can name. The application calls it at
// start-up and forms call it before they read form data; calling it again does nothing.
#pragma once

void RegisterControlClasses();
