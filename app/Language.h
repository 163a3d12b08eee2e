#pragma once
// Language of the windows that carry captions in two languages: 1 English,
// 2 Chinese. It is 2 and nothing changes it at run time.

extern int g_language;
