-- Invert: every pixel's colour turned to its negative, alpha kept.
-- sliderVal1 (0..1) is how far: 1 inverts fully, 0.5 gives mid grey.
-- Stops early (keeping what it has done) when Escape is pressed.
local amount = sliderVal1
if amount == 0 then amount = 1 end

for y = bound_y0, bound_y1 do
  for x = bound_x0, bound_x1 do
    local r, g, b, a = get_rgba(x, y)
    set_rgba(x, y, r + (1 - 2 * r) * amount, g + (1 - 2 * g) * amount, b + (1 - 2 * b) * amount, a)
  end
  if is_escape() == 1 then break end
end
