// SDL's types by name only, so that headers of the platform's public side need no SDL header.
#pragma once

struct SDL_Window;
union SDL_Event;
