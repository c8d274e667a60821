"""Checks of the drawing generator: the committed drawings obey the rules
that the editor's recolouring relies on, the rules check catches each kind
of breach, and the lettering's outlines all wind the same way (so that
overlapping strokes of a letter add up instead of cutting holes)."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_artwork as art  # noqa: E402


def flattened(shape, steps=16):
    """Points along an outline, its curves cut into short lines."""
    pts = [shape.start]
    prev = shape.start
    for seg in shape.segments:
        if seg[0] == "L":
            pts.append(seg[1])
        else:
            c1, c2, p = seg[1:]
            for i in range(1, steps + 1):
                t = i / steps
                u = 1 - t
                pts.append(tuple(u ** 3 * a + 3 * u * u * t * b + 3 * u * t * t * c + t ** 3 * d
                                 for a, b, c, d in zip(prev, c1, c2, p)))
        prev = pts[-1]
    return pts


def signed_area(shape):
    """Area of an outline; positive when it runs clockwise on screen (y
    down)."""
    pts = flattened(shape)
    return sum(pts[i][0] * pts[(i + 1) % len(pts)][1] - pts[(i + 1) % len(pts)][0] * pts[i][1]
               for i in range(len(pts))) / 2


class CommittedDrawings(unittest.TestCase):
    def test_every_drawing_follows_the_rules_and_matches_the_script(self):
        problems = art.check(art.render_all())
        self.assertEqual(problems, [], "\n".join(problems))

    def test_all_seventeen_drawings_are_made(self):
        self.assertEqual(len(art.DRAWINGS), 17)
        self.assertTrue(set(art.SHARED) <= set(art.DRAWINGS))


class RulesCheck(unittest.TestCase):
    """Each case breaks one rule in an otherwise valid drawing."""

    CASES = [
        # (drawing, text to replace, replacement, words expected in a problem)
        ("braid.svg", 'fill="#E7CA83"', 'fill="#E7CA84"', "not a key colour"),
        ("braid.svg", 'fill="#E7CA83"', 'fill="#E7CA83" opacity="0.5"', "opacity"),
        ("braid.svg", "<path ", '<g opacity="0.9"></g><path ', "opacity"),
        ("braid.svg", 'fill="#E7CA83"', 'fill="url(#g)"', "not a key colour"),
        ("braid.svg", "<path ", '<linearGradient id="g"/><path ', "gradients"),
        ("braid.svg", 'fill="#E7CA83"', 'fill="#E7CA83" stroke="#8E6B29"', "exactly one"),
        ("braid.svg", 'width="7.35027"', 'width="7.35"', "size"),
        ("braid.svg", 'viewBox="0 0 7.35027', 'viewBox="0 0 7.4', "size"),
        ("braid.svg", "<path ", '<text x="0" y="0">A</text><path ', "not drawn"),
        ("company_wordmark.svg", 'fill="#E7CA83"', 'fill="#E7CA83" style="x"', "style"),
        ("visualizer_frame.svg", 'fill="#8E6B29"', 'fill="none" stroke-width="1"', "nothing"),
        ("pcb_trace_separator.svg", 'fill="#FFFFFF"', 'fill="#E7CA83"', "not a key colour"),
        ("midnight_product_lockup.svg", 'fill="none" stroke', 'stroke', "no explicit fill"),
        ("neon_backdrop.svg", "<rect ", '<image href="x.png"/><rect ', "not drawn"),
        ("neon_braid.svg", "url(#neon_braid_halo)", "url(#elsewhere)", "missing"),
        ("jam_ornament.svg", "<path d=\"M0 0H7.6434V7.6434H0Z\" fill=\"none\"/>", "",
         "bounds frames"),
        ("jam_ornament.svg", "<path ", '<path d="M-0.5 1L2 2Z" fill="#E7CA83"/><path ',
         "reaches outside"),
        ("vco1_header.svg", 'fill="#1A171B"', 'fill="#1A171B" transform="scale(2)"', "transform"),
    ]

    def test_each_broken_rule_is_reported(self):
        texts = art.render_all()
        for name, old, new, words in self.CASES:
            with self.subTest(drawing=name, change=new):
                self.assertIn(old, texts[name])
                broken = texts[name].replace(old, new, 1)
                problems = art.check_drawing(name, broken)
                self.assertTrue(any(words in p for p in problems), problems)

    def test_neon_drawings_may_use_gradients_and_opacity(self):
        texts = art.render_all()
        for name in ("neon_backdrop.svg", "neon_braid.svg", "neon_product_lockup.svg",
                     "midnight_backdrop.svg"):
            with self.subTest(drawing=name):
                self.assertTrue("opacity" in texts[name] or "Gradient" in texts[name])
                self.assertEqual(art.check_drawing(name, texts[name]), [])


class Lettering(unittest.TestCase):
    def test_every_glyph_outline_runs_clockwise(self):
        for ch, make in art.GLYPHS.items():
            for weight in (0.12, 0.17):
                _, shapes = make(weight)
                for i, shape in enumerate(shapes):
                    with self.subTest(glyph=ch, weight=weight, shape=i):
                        self.assertGreater(signed_area(shape), 0.0)

    def test_glyphs_stay_between_cap_line_and_base_line(self):
        for ch, make in art.GLYPHS.items():
            advance, shapes = make(0.15)
            for shape in shapes:
                pts = flattened(shape)
                with self.subTest(glyph=ch):
                    self.assertGreaterEqual(min(y for _, y in pts), -1e-9)
                    self.assertLessEqual(max(y for _, y in pts), 1 + 1e-9)
                    self.assertGreaterEqual(min(x for x, _ in pts), -0.03)
                    self.assertLessEqual(max(x for x, _ in pts), advance + 0.03)

    def test_fitted_lettering_spans_the_requested_width(self):
        for text, cap, width in (("NIMBRA", 24.5, 160.0), (art.TAGLINE, 5.0, 160.0)):
            with self.subTest(text=text):
                tracking = art.fit_tracking(text, cap, 0.15, width)
                span, _ = art.lettering(text, cap, 0.15, tracking)
                self.assertAlmostEqual(span, width, places=6)


if __name__ == "__main__":
    unittest.main()
